#include "app/shell/streamer_switch_win.h"

#include <string>

#include "app/config/config_members.h"
#include "app/config/config_store.h"
#include "app/overlay/overlay_messages.h"
#include "app/shell/overlay_posts_win.h"

namespace quillfen::shell {

bool stored_streamer_mode() {
  return config::streamer_mode(config::read_config_string("streamer_mode"));
}

bool toggle_streamer_mode() {
  const bool on = !stored_streamer_mode();
  (void)config::write_config_string("streamer_mode", config::streamer_mode_text(on));
  // The state itself travels, not a toggle: an overlay started meanwhile from the
  // stored value cannot end up the other way round.
  post_to_overlay(overlay::WM_OVERLAY_STREAMER_MODE, on ? 1 : 0);
  return on;
}

}  // namespace quillfen::shell
