#include "app/overlay/overlay_app_win.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <optional>
#include <utility>

#include "app/config/config_store.h"
#include "app/log/log.h"
#include "app/paths/paths.h"
#include "app/i18n/keys.h"
#include "app/i18n/localization.h"
#include "app/overlay/overlay_icons_win.h"
#include "app/overlay/overlay_messages.h"

namespace quillfen::overlay {

namespace {

// The nickname colours of some players are animated: while such a colour is shown
// the tables are repainted at this pace.
constexpr UINT kRepaintTimerMs = 150;

// wParam as the signed 32-bit number the senders meant.
int signed_wparam(WPARAM wparam) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(wparam & 0xFFFFFFFFu));
}

int sign(int value) { return (value > 0) - (value < 0); }

LRESULT CALLBACK static_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lparam);
    ::SetWindowLongPtrW(window, GWLP_USERDATA,
                        reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* app = reinterpret_cast<OverlayApp*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
  if (app == nullptr) return ::DefWindowProcW(window, message, wparam, lparam);
  return app->overlay_window_proc(window, message, wparam, lparam);
}

}  // namespace

OverlayApp::OverlayApp(const OverlayStartParams& params, std::shared_ptr<OverlayFeed> feed)
    : config_path_(params.config_path.empty() ? paths::config_path().wstring()
                                              : params.config_path),
      sort_mode_(params.settings.sort_mode),
      max_nick_chars_(params.settings.max_nick_chars),
      publisher_(params.publisher != nullptr ? params.publisher : &config::kWargaming),
      fields_(params.settings.fields),
      bold_font_(params.settings.bold_font),
      stored_left_(params.settings.left),
      stored_right_(params.settings.right),
      feed_(std::move(feed)),
      snapshot_(params.snapshot),
      opacity_(params.settings.opacity),
      scale_(params.settings.scale),
      standby_(params.standby) {}

OverlayApp::~OverlayApp() { release_ui(); }

// The timer goes first: it ends in painting, which needs the fonts and the windows.
void OverlayApp::release_ui() {
  timer_.reset();
  for (WindowLook* look : {&allies_look_, &enemies_look_}) {
    look->title_font.reset();
    look->body_font.reset();
  }
  allies_window_.reset();
  enemies_window_.reset();
}

int OverlayApp::run() {
  HINSTANCE instance = ::GetModuleHandleW(nullptr);
  class_brush_.reset(::CreateSolidBrush(RGB(32, 32, 32)));
  WNDCLASSW window_class{};
  window_class.lpfnWndProc = static_window_proc;
  window_class.hInstance = instance;
  window_class.hbrBackground = class_brush_.get();
  window_class.lpszClassName = kOverlayWindowClass;
  ::RegisterClassW(&window_class);  // may already exist from an earlier overlay thread

  if (!create_overlay_windows()) {
    // Nothing may keep using the class and its brush once this object is gone.
    allies_window_.reset();
    enemies_window_.reset();
    ::UnregisterClassW(kOverlayWindowClass, instance);
    return 1;
  }

  create_fonts();
  ui_thread_id_ = ::GetCurrentThreadId();
  // Hidden windows need no repaints: the timer starts when they are first shown.
  if (standby_) {
    warm_up();
  } else {
    start_repaint_timer();
  }

  MSG msg;
  while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
    if (msg.message == WM_TIMER && timer_ && msg.wParam == timer_.get()) {
      on_repaint_timer();
    } else if (msg.hwnd != nullptr) {
      ::TranslateMessage(&msg);
      ::DispatchMessageW(&msg);
    } else {
      handle_thread_message(msg);
    }
  }

  release_ui();
  ::UnregisterClassW(kOverlayWindowClass, instance);
  class_brush_.reset();
  return 0;
}

void OverlayApp::start_repaint_timer() {
  if (!timer_) timer_.reset(::SetTimer(nullptr, 0, kRepaintTimerMs, nullptr));
}

// The first paint of a table starts GDI+, decodes the icons and has the system
// find the fonts' glyphs; ahead of the battle none of that delays the tables.
void OverlayApp::warm_up() {
  ensure_overlay_icons();
  UniqueMemoryDc dc(::CreateCompatibleDC(nullptr));
  if (!dc) return;
  for (const WindowLook* look : {&allies_look_, &enemies_look_}) {
    for (HFONT font : {look->title_font.get(), look->body_font.get()}) {
      SelectObjectScope select(dc.get(), font);
      SIZE size{};
      static constexpr wchar_t kSample[] = L"Aa0% \u0421\u043e\u044e\u0437";
      ::GetTextExtentPoint32W(dc.get(), kSample, static_cast<int>(std::size(kSample) - 1),
                              &size);
    }
  }
}

void OverlayApp::repaint_both() {
  for (HWND window : {allies_window_.get(), enemies_window_.get()}) {
    if (window != nullptr) ::InvalidateRect(window, nullptr, TRUE);
  }
}

void OverlayApp::post_refresh() { ::PostThreadMessageW(ui_thread_id_, WM_OVERLAY_REFRESH, 0, 0); }

void OverlayApp::store_setting(const char* key, const std::string& value) {
  (void)config::write_config_string(config_path_, key, value);
}

void OverlayApp::store_display_fields() {
  store_setting("display_fields", config::display_fields_text(fields_));
}

void OverlayApp::step_opacity_and_apply(int direction) {
  opacity_ = step_opacity(opacity_, direction);
  const BYTE alpha = opacity_alpha(opacity_);
  for (HWND window : {allies_window_.get(), enemies_window_.get()}) {
    if (window != nullptr) ::SetLayeredWindowAttributes(window, 0, alpha, LWA_ALPHA);
  }
  (void)config::write_overlay_member(config_path_, "opacity",
                                     minjson::Value(static_cast<double>(opacity_)));
}

void OverlayApp::step_scale_and_refont(int direction) {
  scale_ = step_scale(scale_, direction);
  create_fonts();
  (void)config::write_overlay_member(config_path_, "scale",
                                     minjson::Value(static_cast<double>(scale_)));
  dirty_ = true;
}

void OverlayApp::handle_thread_message(const MSG& msg) {
  const int value = signed_wparam(msg.wParam);
  switch (msg.message) {
    case WM_OVERLAY_VISIBILITY:
      set_visible(value == -1 ? !visible_ : value != 0);
      logging::log_to_file(i18n::localized(i18n::keys::overlay_toggled));
      return;
    case WM_OVERLAY_PLAYERS:
      take_snapshot();
      if (value == 1 && !visible_) set_visible(true);
      return;
    case WM_OVERLAY_OPACITY:
      step_opacity_and_apply(sign(value));
      repaint_both();
      return;
    case WM_OVERLAY_SCALE:
      step_scale_and_refont(sign(value));
      repaint_both();
      return;
    case WM_OVERLAY_REFRESH:
      if (!dragging_) repaint_both();
      return;
    case WM_OVERLAY_SORT_MODE:
      if (value < config::kMinSortMode || value > config::kMaxSortMode) return;
      sort_mode_ = value;
      store_setting("sort_mode", std::to_string(value));
      repaint_both();
      return;
    case WM_OVERLAY_NICK_LENGTH:
      max_nick_chars_ = config::limit_nick_chars(value);
      store_setting("max_nick_chars", std::to_string(max_nick_chars_));
      repaint_both();
      return;
    case WM_OVERLAY_DISPLAY_FIELDS:
      config::apply_display_fields_bits(static_cast<unsigned>(value), fields_);
      store_display_fields();
      repaint_both();
      return;
    case WM_OVERLAY_SMART_MODE:
      fields_.smart = value != 0;
      store_display_fields();
      repaint_both();
      return;
    case WM_OVERLAY_FONT_STYLE:
      bold_font_ = value != 0;
      create_fonts();
      repaint_both();
      return;
    case WM_OVERLAY_STREAMER_MODE:
      // At once, also while dragging: the names must leave the screen now. The
      // state itself is the process-wide one (streamer_state.h).
      repaint_both();
      return;
    case WM_OVERLAY_COLOUR_SCHEME:  // the process-wide scheme (colour_scheme_state.h)
      repaint_both();
      return;
    default: {
      MSG copy = msg;
      ::TranslateMessage(&copy);
      ::DispatchMessageW(&copy);
    }
  }
}

void OverlayApp::take_snapshot() {
  if (std::optional<OverlaySnapshot> next = feed_->take()) {
    snapshot_ = std::move(*next);
    if (!dragging_) repaint_both();
    else dirty_ = true;
  }
}

// A drag repaints nothing of its own; what arrived meanwhile is drawn after it.
// Otherwise a window is repainted only when its table would look different now:
// while an animated colour turns, at every tick; a still table, never.
void OverlayApp::on_repaint_timer() {
  if (dragging_) return;
  if (std::exchange(dirty_, false)) {
    repaint_both();
    return;
  }
  if (snapshot_.players.empty()) return;
  const std::uint32_t now = ::GetTickCount();
  for (const auto& [window, team] : {std::pair{allies_window_.get(), kAlliesTeam},
                                     std::pair{enemies_window_.get(), kEnemiesTeam}}) {
    if (window == nullptr) continue;
    const std::optional<WindowTable>& painted = look_of(window).painted;
    if (!painted || *painted != window_table(team, now)) ::InvalidateRect(window, nullptr, TRUE);
  }
}

void OverlayApp::forget_window(HWND window) {
  // The system is destroying it (WM_CLOSE from restart_overlay): the owner must
  // not destroy it a second time.
  if (allies_window_.get() == window) allies_window_.release();
  if (enemies_window_.get() == window) enemies_window_.release();
}

LRESULT OverlayApp::overlay_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = ::BeginPaint(window, &ps);
      RECT client{};
      ::GetClientRect(window, &client);
      if (dc != nullptr) {
        paint_overlay(window, window == enemies_window_.get() ? kEnemiesTeam : kAlliesTeam, dc,
                      client);
      }
      ::EndPaint(window, &ps);
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;
    case WM_MOUSEACTIVATE:
      // A click starts a drag but must never take the focus from the game.
      return MA_NOACTIVATE;
    case WM_LBUTTONDOWN:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
      on_mouse(window, message, lparam);
      return 0;
    case WM_CAPTURECHANGED:
      // Another window took the mouse (a system dialog, a game grabbing it): no
      // button-up will come, so the drag ends where the window is now.
      if (dragging_) end_drag(window);
      return 0;
    case WM_OVERLAY_VISIBILITY: {
      const int value = signed_wparam(wparam);
      set_visible(value == -1 ? !visible_ : value != 0);
      return 0;
    }
    case WM_OVERLAY_OPACITY:
      step_opacity_and_apply(sign(signed_wparam(wparam)));
      return 0;
    case WM_OVERLAY_SCALE:
      step_scale_and_refont(sign(signed_wparam(wparam)));
      return 0;
    case WM_WINDOWPOSCHANGED:
    case WM_DISPLAYCHANGE:
    case WM_SETTINGCHANGE:
      look_of(window).work_area.reset();  // moved, or the monitors changed
      return ::DefWindowProcW(window, message, wparam, lparam);
    case WM_DPICHANGED:
      on_dpi_changed(window, LOWORD(wparam), *reinterpret_cast<const RECT*>(lparam));
      return 0;
    case WM_NCDESTROY:
      forget_window(window);
      return ::DefWindowProcW(window, message, wparam, lparam);
    default:
      return ::DefWindowProcW(window, message, wparam, lparam);
  }
}

}  // namespace quillfen::overlay
