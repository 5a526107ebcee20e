// Reaching the program's overlay from the main thread with its thread messages.
// run_program owns the overlay and lends it here for the monitoring part of the
// run (LendOverlay); the menus and keys of the main thread post through it.
#pragma once

#include <windows.h>

#include "app/overlay/overlay_thread_win.h"

namespace quillfen::shell {

// While one lives, post_to_overlay reaches `overlay`. Main thread only.
class LendOverlay {
 public:
  explicit LendOverlay(overlay::OverlayThread& overlay);
  ~LendOverlay();
  LendOverlay(const LendOverlay&) = delete;
  LendOverlay& operator=(const LendOverlay&) = delete;
};

// Posts `message` with the signed `wparam` (lParam 0) to the overlay thread while
// one runs; otherwise nothing is sent: an overlay started later reads config.json.
void post_to_overlay(UINT message, int wparam);

}  // namespace quillfen::shell
