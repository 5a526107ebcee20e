#include "app/shell/overlay_posts_win.h"

#include "app/overlay/overlay_thread_win.h"

namespace quillfen::shell {

void post_to_overlay(UINT message, int wparam) {
  // -1 travels as the all-ones value and reads back as -1 on the other side.
  (void)overlay::post_overlay_message(message, static_cast<WPARAM>(static_cast<INT_PTR>(wparam)));
}

}  // namespace quillfen::shell
