// Reaching a running overlay from the main thread with its thread messages.
#pragma once

#include <windows.h>

namespace quillfen::shell {

// Posts `message` with `wparam` (lParam 0) to the overlay thread when one has been
// started; otherwise the message is dropped. Used by the hotkeys.
void post_to_overlay(UINT message, int wparam);

// The same, but only while that thread still runs (the settings screens, the Run
// step): a finished overlay reads config.json when it next starts.
void post_to_live_overlay(UINT message, int wparam);

}  // namespace quillfen::shell
