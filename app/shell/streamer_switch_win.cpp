/*
 * Keeps the running streamer state, the overlay and the stored setting together: start-up copies
 * the stored value into the running state, and a toggle flips that state, posts it and then writes
 * it.
 */
#include "app/shell/streamer_switch_win.h"

#include <string>

#include "app/config/config_members.h"
#include "app/config/config_store.h"
#include "app/paths/paths.h"
#include "app/i18n/keyed_lines.h"
#include "app/i18n/keys.h"
#include "app/overlay/overlay_messages.h"
#include "app/overlay/streamer_state.h"
#include "app/shell/overlay_posts_win.h"

namespace quillfen::shell {

bool stored_streamer_mode() {
  return config::streamer_mode(config::read_config_string("streamer_mode"));
}

StreamerSwitch toggle_streamer_mode(const std::filesystem::path& config_file) {
  StreamerSwitch result;
  result.on = !overlay::streamer_mode_on();
  overlay::set_streamer_mode(result.on);
  post_to_overlay(overlay::WM_OVERLAY_STREAMER_MODE, result.on ? 1 : 0);
  result.saved =
      config::write_config_string(config_file, "streamer_mode", config::streamer_mode_text(result.on));
  return result;
}

StreamerSwitch toggle_streamer_mode() {
  const StreamerSwitch result = toggle_streamer_mode(paths::config_path());
  // A failed save is only reported; the flip is not undone, so the new state holds for this run
  // while the file may keep the old one.
  if (!result.saved) i18n::say(i18n::keys::streamer_mode_not_saved);
  return result;
}

void apply_stored_streamer_mode() { overlay::set_streamer_mode(stored_streamer_mode()); }

}  // namespace quillfen::shell
