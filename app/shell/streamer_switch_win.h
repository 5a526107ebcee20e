// The streamer-mode switch as the main thread works it: config.json holds it, the
// hotkey and the settings menu flip it, and a running overlay is told at once.
#pragma once

namespace quillfen::shell {

// The stored state; off when nothing (or anything but "on") is stored.
bool stored_streamer_mode();

// Flips the stored state, stores it, hands it to the overlays and tells a running
// one to repaint; returns the new state. The main thread is the only writer of the
// member, so the flip never races another writer of it.
bool toggle_streamer_mode();

// Hands the stored state to the overlays (start-up, before any overlay runs).
void apply_stored_streamer_mode();

}  // namespace quillfen::shell
