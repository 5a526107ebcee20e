// The streamer-mode switch as the main thread works it: config.json holds it, the
// hotkey and the settings menu flip it, and a running overlay is told at once.
#pragma once

namespace quillfen::shell {

// The stored state; off when nothing (or anything but "on") is stored.
bool stored_streamer_mode();

// Flips the stored state, stores it and posts it to a running overlay; returns the
// new state. The main thread is the only writer of the member, so the flip never
// races another writer of it.
bool toggle_streamer_mode();

}  // namespace quillfen::shell
