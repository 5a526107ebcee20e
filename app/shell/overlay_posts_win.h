// Reaching a running overlay from the main thread with its thread messages.
#pragma once

#include <windows.h>

namespace quillfen::shell {

// Posts `message` with the signed `wparam` (lParam 0) to the overlay thread while
// one runs; otherwise nothing is sent: an overlay started later reads config.json.
void post_to_overlay(UINT message, int wparam);

}  // namespace quillfen::shell
