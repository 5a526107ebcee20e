// Where the two windows are and how they look as windows: creation, rounded
// corners, placement from config.json, dragging and showing or hiding.
#include <windowsx.h>

#include <algorithm>
#include <cmath>

#include "app/overlay/overlay_app_win.h"
#include "app/config/config_store.h"
#include "app/overlay/screen_dpi_win.h"

namespace quillfen::overlay {

namespace {

// Layered allows the alpha of the whole window, the tool window style keeps it off the taskbar,
// and topmost keeps it above ordinary windows.
constexpr DWORD kOverlayExStyle = WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_TOPMOST;
constexpr DWORD kWindowCornerPreference = 33;  // DWMWA_WINDOW_CORNER_PREFERENCE
constexpr DWORD kCornerRound = 2;              // DWMWCP_ROUND

// Windows before 11 have no rounded-corner preference; dwmapi.dll is loaded at run
// time so that the program starts everywhere.
bool ask_dwm_for_round_corners(HWND window) {
  UniqueModule dwm(::LoadLibraryW(L"dwmapi.dll"));
  if (!dwm) return false;
  using SetAttribute = HRESULT(WINAPI*)(HWND, DWORD, LPCVOID, DWORD);
  const FARPROC proc = ::GetProcAddress(dwm.get(), "DwmSetWindowAttribute");
  if (proc == nullptr) return false;
  // The detour through void (*)() avoids compiler warnings about casting between unlike function
  // types.
  const auto set_attribute =
      reinterpret_cast<SetAttribute>(reinterpret_cast<void (*)()>(proc));
  const DWORD preference = kCornerRound;
  // A system that has the function but not this attribute answers with a failure code, so the
  // caller falls back to a window region.
  return set_attribute(window, kWindowCornerPreference, &preference, sizeof preference) >= 0;
}

// The app pointer travels as the creation parameter, which the window procedure receives in the
// CREATESTRUCT. Position and size are provisional, since place_window sets both afterwards.
HWND create_overlay_window(const wchar_t* title, int x, OverlayApp* app) {
  return ::CreateWindowExW(kOverlayExStyle, kOverlayWindowClass, title, WS_POPUP, x, 60, 360, 320,
                           nullptr, nullptr, ::GetModuleHandleW(nullptr), app);
}

POINT screen_point(HWND window, LPARAM lparam) {
  // The macros keep the sign: with the mouse captured, a cursor left of or above the window has
  // negative client coordinates.
  POINT point{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
  ::ClientToScreen(window, &point);
  return point;
}

}  // namespace

// Creates both windows, then sets DPI, alpha, corners and place in that order. False means that at
// least one window could not be created.
bool OverlayApp::create_overlay_windows() {
  allies_window_.reset(create_overlay_window(kAlliesWindowTitle, 60, this));
  enemies_window_.reset(create_overlay_window(kEnemiesWindowTitle, 480, this));
  if (!allies_window_ || !enemies_window_) return false;
  // The DPI must be known before the corners and the placement, which both compute from it.
  allies_look_.dpi = window_dpi(allies_window_.get());
  enemies_look_.dpi = window_dpi(enemies_window_.get());

  // A layered window stays invisible until its attributes are set, so this comes before any
  // showing.
  const BYTE alpha = opacity_alpha(opacity_);
  ::SetLayeredWindowAttributes(allies_window_.get(), 0, alpha, LWA_ALPHA);
  ::SetLayeredWindowAttributes(enemies_window_.get(), 0, alpha, LWA_ALPHA);

  // Two separate calls, so that the second window is asked even if the first was refused. Unless
  // both succeed, dwm_rounded_ stays false and regions are used for both.
  const bool allies_round = ask_dwm_for_round_corners(allies_window_.get());
  const bool enemies_round = ask_dwm_for_round_corners(enemies_window_.get());
  dwm_rounded_ = allies_round && enemies_round;
  if (!dwm_rounded_) {
    apply_rounded_region(allies_window_.get());
    apply_rounded_region(enemies_window_.get());
  }

  if (standby_) {
    // Placed, not shown: the first snapshot that asks for them shows them.
    visible_ = false;
    place_window(allies_window_.get(), kAlliesTeam);
    place_window(enemies_window_.get(), kEnemiesTeam);
    return true;
  }
  ::ShowWindow(allies_window_.get(), SW_SHOWNA);
  ::ShowWindow(enemies_window_.get(), SW_SHOWNA);
  place_window(allies_window_.get(), kAlliesTeam);
  place_window(enemies_window_.get(), kEnemiesTeam);
  // UpdateWindow paints at once instead of leaving the first paint to the message loop.
  for (HWND window : {allies_window_.get(), enemies_window_.get()}) {
    ::InvalidateRect(window, nullptr, TRUE);
    ::UpdateWindow(window);
  }
  return true;
}

// Cuts the corners with a region where DWM does not round them. The region is built for the
// window's current size, so a resized window needs a new one.
void OverlayApp::apply_rounded_region(HWND window) {
  if (window == nullptr || dwm_rounded_) return;
  RECT rect{};
  ::GetWindowRect(window, &rect);
  const double factor = look_of(window).dpi / 96.0;
  // At scale 1.5 and 144 DPI this is 1.5 × 12 × 1.5 = 27; the limits keep the corners visible at
  // small scales and moderate at large ones.
  const long radius = std::clamp(std::lround(scale_ * 12.0 * factor), 4L, 64L);
  UniqueRegion region(::CreateRoundRectRgn(0, 0, rect.right - rect.left, rect.bottom - rect.top,
                                           static_cast<int>(radius), static_cast<int>(radius)));
  if (region && ::SetWindowRgn(window, region.get(), TRUE) != 0) {
    region.release();  // the window owns it now
  }
}

// Works out the window's rectangle from the monitors, its present rectangle, its DPI and the
// position stored for its team, then moves it there without activating it.
void OverlayApp::place_window(HWND window, int team) {
  RECT rect{};
  ::GetWindowRect(window, &rect);
  const StoredPosition& stored = team == kAlliesTeam ? stored_left_ : stored_right_;
  const ScreenRect place = place_overlay_window(desktop_monitors(), screen_rect(rect),
                                                look_of(window).dpi, stored, team);
  // A move onto a monitor of another DPI brings WM_DPICHANGED with a size of the
  // system's choosing; the place above already has the right one.
  placing_ = true;
  ::SetWindowPos(window, HWND_TOPMOST, place.left, place.top, place.width(), place.height(),
                 SWP_NOACTIVATE);
  // WM_DPICHANGED is sent while SetWindowPos runs, so the flag has done its work once that call
  // returns.
  placing_ = false;
}

// Rebuilds the fonts of this window alone, as the two windows may be on monitors of different DPI.
// The suggested rectangle is taken only when the move did not come from place_window.
void OverlayApp::on_dpi_changed(HWND window, int dpi, const RECT& suggested) {
  WindowLook& look = look_of(window);
  look.dpi = dpi >= 1 ? dpi : 96;
  create_fonts(look);
  if (!placing_) {
    ::SetWindowPos(window, nullptr, suggested.left, suggested.top,
                   suggested.right - suggested.left, suggested.bottom - suggested.top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
  }
  // The old region was cut for the previous size and DPI.
  if (!dwm_rounded_) apply_rounded_region(window);
  ::InvalidateRect(window, nullptr, FALSE);
}

void OverlayApp::set_visible(bool visible) {
  visible_ = visible;
  if (visible) start_repaint_timer();
  const UINT flags = SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE |
                     (visible ? SWP_SHOWWINDOW : SWP_HIDEWINDOW);
  for (HWND window : {allies_window_.get(), enemies_window_.get()}) {
    // A window that does not exist is skipped, while visible_ still records the wish.
    if (window == nullptr) continue;
    ::ShowWindow(window, visible ? SW_SHOWNA : SW_HIDE);
    ::SetWindowPos(window, nullptr, 0, 0, 0, 0, flags);
  }
}

// Updates the position in memory before writing it to the configuration. The result of the write
// is ignored, so place_window uses the new position even when the file could not be written.
void OverlayApp::save_positions(std::wstring_view key, POINT point) {
  const std::string name(key.begin(), key.end());  // "left" or "right"
  (key == L"left" ? stored_left_ : stored_right_) = StoredPosition{point.x, point.y};
  (void)config::write_overlay_member(config_path_, name,
                                     config::overlay_point_value({point.x, point.y}));
}

// Clears the flag first, then stores where the window came to rest.
void OverlayApp::end_drag(HWND window) {
  dragging_ = false;
  RECT rect{};
  ::GetWindowRect(window, &rect);
  // The enemies window is remembered by its right edge so that it stays anchored
  // there when its width changes.
  if (window == enemies_window_.get()) {
    // With the left edge at 1500 and a width of 360, the stored x is 1860.
    save_positions(L"right", POINT{rect.right, rect.top});
  } else {
    save_positions(L"left", POINT{rect.left, rect.top});
  }
  for (HWND w : {allies_window_.get(), enemies_window_.get()}) {
    if (w != nullptr) ::InvalidateRect(w, nullptr, TRUE);
  }
}

// Drags a window by its client area. The button press captures the mouse, so moves keep arriving
// when the cursor leaves the window, and the release stores the position.
void OverlayApp::on_mouse(HWND window, UINT message, LPARAM lparam) {
  switch (message) {
    case WM_LBUTTONDOWN: {
      ::SetCapture(window);
      // Screen coordinates are needed because client coordinates shift along with the window being
      // dragged.
      drag_cursor_start_ = screen_point(window, lparam);
      RECT rect{};
      ::GetWindowRect(window, &rect);
      drag_window_start_ = POINT{rect.left, rect.top};
      dragging_ = true;
      return;
    }
    case WM_MOUSEMOVE: {
      if (!dragging_) return;
      // The new place is computed from the start of the drag, not from the last move, so errors
      // cannot add up: a window at x 60 grabbed at 100 stands at 90 once the cursor is at 130.
      const POINT now = screen_point(window, lparam);
      ::SetWindowPos(window, nullptr, drag_window_start_.x + (now.x - drag_cursor_start_.x),
                     drag_window_start_.y + (now.y - drag_cursor_start_.y), 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      return;
    }
    case WM_LBUTTONUP: {
      // A release without a drag, such as after the capture was lost, must not store a position.
      if (!dragging_) return;
      // End the drag first: ReleaseCapture sends WM_CAPTURECHANGED, which must
      // find no drag left to end.
      end_drag(window);
      ::ReleaseCapture();
      return;
    }
    default:
      return;
  }
}

}  // namespace quillfen::overlay
