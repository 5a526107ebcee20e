// The streamer-mode switch as the main thread works it: config.json holds it, the
// hotkey and the settings menu flip it, and a running overlay is told at once.
#pragma once

#include <filesystem>

namespace quillfen::shell {

// The stored state; off when nothing (or anything but "on") is stored.
bool stored_streamer_mode();

struct StreamerSwitch {
  bool on = false;     // the state from now on
  bool saved = false;  // config.json holds it
};

// Flips the running state (not the stored one: a config.json that cannot be
// written may still say the old state), hands it to the overlays, tells a running
// one to repaint and stores it in `config_file`. The main thread is the only writer
// of the member, so the flip never races another writer of it.
StreamerSwitch toggle_streamer_mode(const std::filesystem::path& config_file);
// The same with the application's config.json, and a console line when it could
// not be stored.
StreamerSwitch toggle_streamer_mode();

// Hands the stored state to the overlays (start-up, before the menus show it).
void apply_stored_streamer_mode();

}  // namespace quillfen::shell
