/*
 * Registers the global hotkeys, falling back to other function keys where a list offers them.
 * Successful registrations are appended to the caller's vector, which keeps them after the
 * functions return. Keys taken by an earlier call are not tracked here; a later attempt on one
 * simply has to fail and move on.
 */
#include "app/shell/hotkeys_win.h"

#include <initializer_list>

namespace quillfen::shell {

namespace {

// Tries the keys in order and keeps the first registration that succeeds.
bool register_first(std::vector<HotkeyRegistration>& held, int id, UINT modifiers,
                    std::initializer_list<UINT> keys) {
  for (const UINT key : keys) {
    // MOD_NOREPEAT keeps a held-down key from firing again and again.
    HotkeyRegistration registration(id, modifiers | MOD_NOREPEAT, key);
    if (registration.registered()) {
      held.push_back(std::move(registration));
      return true;
    }
  }
  return false;
}

}  // namespace

bool register_capture_hotkeys(std::vector<HotkeyRegistration>& held) {
  const bool capture_on_f1 = register_first(held, kCaptureHotkey, 0, {VK_F1});
  const bool overlay_on_f2 = register_first(held, kOverlayHotkey, 0, {VK_F2});
  const bool capture = capture_on_f1 ||
                       register_first(held, kCaptureHotkey, 0, {VK_F3, VK_F5, VK_F7, VK_F9, VK_F11});
  // Runs even when capture found no key, so a false result can still leave one of the two in held.
  const bool overlay = overlay_on_f2 || register_first(held, kOverlayHotkey, 0,
                                                       {VK_F4, VK_F6, VK_F8, VK_F10, VK_F12});
  return capture && overlay;
}

// Results are ignored: a hotkey whose key is taken is left out, and the rest are still tried.
void register_overlay_hotkeys(std::vector<HotkeyRegistration>& held) {
  register_first(held, kOpacityDownHotkey, 0, {VK_F3});
  register_first(held, kOpacityUpHotkey, 0, {VK_F4});
  register_first(held, kScaleDownHotkey, MOD_CONTROL, {VK_OEM_MINUS});
  register_first(held, kScaleUpHotkey, MOD_CONTROL, {VK_OEM_PLUS});
  register_first(held, kScaleDownPadHotkey, MOD_CONTROL, {VK_SUBTRACT});
  register_first(held, kScaleUpPadHotkey, MOD_CONTROL, {VK_ADD});
}

UINT register_streamer_hotkey(std::vector<HotkeyRegistration>& held) {
  if (!register_first(held, kStreamerHotkey, 0, {VK_F5, VK_F7, VK_F9, VK_F11})) return 0;
  // A success has just appended its registration, so the last element is the streamer key.
  return held.back().key();
}

std::wstring function_key_name(UINT key) {
  if (key < VK_F1 || key > VK_F24) return {};
  // The codes are consecutive: VK_F5 is VK_F1 + 4, so 4 + 1 gives "F5".
  return L"F" + std::to_wstring(key - VK_F1 + 1);
}

}  // namespace quillfen::shell
