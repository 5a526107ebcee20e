#include "app/shell/overlay_posts_win.h"

namespace quillfen::shell {

namespace {

// The overlay lent by run_program; only the main thread reads or changes it.
overlay::OverlayThread* lent_overlay = nullptr;

}  // namespace

LendOverlay::LendOverlay(overlay::OverlayThread& overlay) { lent_overlay = &overlay; }

LendOverlay::~LendOverlay() { lent_overlay = nullptr; }

void post_to_overlay(UINT message, int wparam) {
  if (lent_overlay == nullptr) return;
  // -1 travels as the all-ones value and reads back as -1 on the other side.
  (void)lent_overlay->post(message, static_cast<WPARAM>(static_cast<INT_PTR>(wparam)));
}

}  // namespace quillfen::shell
