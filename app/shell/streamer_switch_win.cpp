#include "app/shell/streamer_switch_win.h"

#include <string>

#include "app/config/config_members.h"
#include "app/config/config_store.h"
#include "app/overlay/overlay_messages.h"
#include "app/overlay/streamer_state.h"
#include "app/shell/overlay_posts_win.h"

namespace quillfen::shell {

bool stored_streamer_mode() {
  return config::streamer_mode(config::read_config_string("streamer_mode"));
}

bool toggle_streamer_mode() {
  const bool on = !stored_streamer_mode();
  (void)config::write_config_string("streamer_mode", config::streamer_mode_text(on));
  overlay::set_streamer_mode(on);
  post_to_overlay(overlay::WM_OVERLAY_STREAMER_MODE, on ? 1 : 0);
  return on;
}

void apply_stored_streamer_mode() { overlay::set_streamer_mode(stored_streamer_mode()); }

}  // namespace quillfen::shell
