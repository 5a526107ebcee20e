#include "app/shell/overlay_posts_win.h"

#include "app/overlay/overlay_launch_win.h"

namespace quillfen::shell {

namespace {
WPARAM as_wparam(int value) {
  // -1 travels as the all-ones value and reads back as -1 on the other side.
  return static_cast<WPARAM>(static_cast<INT_PTR>(value));
}
}  // namespace

void post_to_overlay(UINT message, int wparam) {
  if (overlay::overlay_thread_handle() == nullptr) return;
  ::PostThreadMessageW(overlay::overlay_thread_id(), message, as_wparam(wparam), 0);
}

void post_to_live_overlay(UINT message, int wparam) {
  HANDLE thread = overlay::overlay_thread_handle();
  if (thread == nullptr || ::WaitForSingleObject(thread, 0) != WAIT_TIMEOUT) return;
  ::PostThreadMessageW(overlay::overlay_thread_id(), message, as_wparam(wparam), 0);
}

}  // namespace quillfen::shell
