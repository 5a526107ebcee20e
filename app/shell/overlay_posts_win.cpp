#include "app/shell/overlay_posts_win.h"

#include "app/overlay/overlay_launch_win.h"

namespace quillfen::shell {

void post_to_overlay(UINT message, int wparam) { overlay::post_overlay_message(message, wparam); }

void post_to_live_overlay(UINT message, int wparam) {
  // A finished overlay reads config.json when it next starts; nothing to tell it.
  if (overlay::overlay_thread_running()) overlay::post_overlay_message(message, wparam);
}

}  // namespace quillfen::shell
