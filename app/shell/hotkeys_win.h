// The global hotkeys of the running state, registered for the main thread.
#pragma once

#include <string>
#include <vector>

#include "common/owners.h"

namespace quillfen::shell {

enum HotkeyId : int {
  kCaptureHotkey = 1,        // F1, else the first free of F3 F5 F7 F9 F11
  kOverlayHotkey = 2,        // F2, else the first free of F4 F6 F8 F10 F12
  kOpacityDownHotkey = 1003, // F3
  kOpacityUpHotkey = 1004,   // F4
  kScaleDownHotkey = 1005,   // Ctrl + minus
  kScaleUpHotkey = 1006,     // Ctrl + plus/equals
  kScaleDownPadHotkey = 1007,  // Ctrl + keypad minus
  kScaleUpPadHotkey = 1008,    // Ctrl + keypad plus
  kStreamerHotkey = 1009,      // F5, else the first free of F7 F9 F11
};

// Registers ids 1 and 2 with their fall-back keys, adding the registrations to
// `held`. True only when both ids got a key.
bool register_capture_hotkeys(std::vector<HotkeyRegistration>& held);

// Registers ids 1003 to 1008; a key that is taken (say F3 as the fall-back of id 1)
// simply stays without its overlay action.
void register_overlay_hotkeys(std::vector<HotkeyRegistration>& held);

// Registers the streamer-mode key, the next function key after the overlay's: F5,
// else the first of F7, F9, F11 that can be had, as the capture key falls back.
// Registered after all the others so that it never takes their fall-backs. The
// key it got, 0 for none.
UINT register_streamer_hotkey(std::vector<HotkeyRegistration>& held);

// "F5" for VK_F5, up to F24; empty for any other key.
std::wstring function_key_name(UINT key);

}  // namespace quillfen::shell
