#include "app/overlay/overlay_app_win.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "app/config/log.h"
#include "app/config/paths.h"
#include "app/monitor/recording_folders.h"
#include "app/overlay/manifest_lookup.h"
#include "app/config/config_store.h"
#include "app/overlay/overlay_messages.h"
#include "app/overlay/overlay_texts.h"
#include "app/overlay/players_poller.h"

namespace quillfen::overlay {

namespace {

constexpr UINT kBattleTimerMs = 500;
constexpr int kTicksToEndBattle = 6;  // about 3 s without a recording

// wParam as the signed 32-bit number the senders meant.
int signed_wparam(WPARAM wparam) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(wparam & 0xFFFFFFFFu));
}

int sign(int value) { return (value > 0) - (value < 0); }

bool watched_recording_present(const std::wstring& watch_path) {
  return watch_path.empty() || monitor::recording_present(watch_path);
}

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

OverlayApp::OverlayApp(const OverlayStartParams& params, std::shared_ptr<OverlayShared> shared)
    : players_path_(params.players_path),
      watch_path_(params.watch_path),
      config_path_(params.config_path.empty() ? config::config_path().wstring()
                                              : params.config_path),
      sort_mode_(params.sort_mode),
      client_is_lesta_(params.client_is_lesta),
      shared_(shared ? std::move(shared) : std::make_shared<OverlayShared>()) {
  shared_->players_path = players_path_;
  shared_->watch_path = watch_path_;
  shared_->client_is_lesta = client_is_lesta_;

  const std::optional<minjson::Value> config = config::read_config_root(config_path_);
  const minjson::Value empty;
  const minjson::Value& root = config ? *config : empty;
  opacity_ = stored_opacity(root).value_or(kDefaultOpacity);
  scale_ = stored_scale(root).value_or(kDefaultScale);
  bold_font_ = stored_bold(root).value_or(true);

  max_nick_chars_ = std::clamp(params.max_nick_chars, 3, 24);
  if (params.max_nick_chars != max_nick_chars_) {
    if (auto text = stored_string(root, "max_nick_chars")) {
      if (auto n = parse_config_int(*text); n && *n >= 3 && *n <= 24) max_nick_chars_ = *n;
    }
  }
  if (!params.status_text.empty()) shared_->status_text = params.status_text;

  fields_.show_nick = params.show_nick;
  fields_.show_tank = params.show_tank;
  fields_.show_battles = params.show_battles;
  fields_.show_win_rate = params.show_win_rate;
  fields_.show_avg_damage = params.show_avg_damage;
  fields_.show_averages = params.show_averages;
  if (auto stored = stored_string(root, "display_fields")) apply_display_fields(*stored, fields_);

  // The first load always uses the Wargaming lists; the poller then uses the
  // client's own.
  if (auto text = read_players_file(players_path_)) {
    PlayersParse parsed = parse_overlay_players(*text, false);
    if (parsed.ok) {
      std::lock_guard<std::timed_mutex> lock(shared_->players_mutex);
      shared_->players = std::move(parsed.players);
    }
  }
}

OverlayApp::~OverlayApp() { release_ui(); }

// The timer and the poller go first: both end in painting, which needs the fonts
// and the windows.
void OverlayApp::release_ui() {
  timer_.reset();
  stop_poller();
  for (WindowLook* look : {&allies_look_, &enemies_look_}) {
    look->title_font.reset();
    look->body_font.reset();
  }
  allies_window_.reset();
  enemies_window_.reset();
}

void OverlayApp::stop_poller() {
  shared_->request_stop();
  if (poller_.joinable()) poller_.join();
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
  timer_.reset(::SetTimer(nullptr, 0, kBattleTimerMs, nullptr));
  shared_->stop.store(false);
  ui_thread_id_ = ::GetCurrentThreadId();

  PollerHooks hooks;
  hooks.recording_present = [watch = watch_path_] { return watched_recording_present(watch); };
  hooks.parse = [lesta = client_is_lesta_](std::string_view text) {
    return parse_overlay_players(text, lesta);
  };
  hooks.request_refresh = [thread = ui_thread_id_] {
    ::PostThreadMessageW(thread, WM_OVERLAY_REFRESH, 0, 0);
  };
  hooks.blocked_text = overlay_text("user_blocked");
  shared_->poller_running.store(true);
  poller_ = std::thread(run_players_poller, shared_, std::move(hooks));

  MSG msg;
  while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
    if (msg.message == WM_TIMER && timer_ && msg.wParam == timer_.get()) {
      on_battle_timer();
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
  store_setting("display_fields", encode_display_fields(fields_));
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
  shared_->dirty.store(true);
}

void OverlayApp::handle_thread_message(const MSG& msg) {
  const int value = signed_wparam(msg.wParam);
  switch (msg.message) {
    case WM_OVERLAY_VISIBILITY:
      set_visible(value == -1 ? !visible_ : value != 0);
      config::log_to_file(overlay_text("overlay_toggled"));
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
      if (value < 1 || value > 5) return;
      sort_mode_ = value;
      shared_->dirty.store(true);
      store_setting("sort_mode", std::to_string(value));
      repaint_both();
      return;
    case WM_OVERLAY_NICK_LENGTH:
      max_nick_chars_ = std::clamp(value, 3, 24);
      store_setting("max_nick_chars", std::to_string(max_nick_chars_));
      repaint_both();
      return;
    case WM_OVERLAY_DISPLAY_FIELDS:
      apply_display_bits(static_cast<unsigned>(value), fields_);
      store_display_fields();
      repaint_both();
      return;
    case WM_OVERLAY_SMART_MODE:
      fields_.smart_mode = value != 0;
      store_display_fields();
      repaint_both();
      return;
    case WM_OVERLAY_FONT_STYLE:
      bold_font_ = value != 0;
      create_fonts();
      repaint_both();
      return;
    default: {
      MSG copy = msg;
      ::TranslateMessage(&copy);
      ::DispatchMessageW(&copy);
    }
  }
}

bool OverlayApp::battle_recording_present() const { return watched_recording_present(watch_path_); }

void OverlayApp::on_battle_timer() {
  if (dragging_) return;
  missed_ticks_ = battle_recording_present() ? 0 : missed_ticks_ + 1;
  const bool was = in_battle_;
  in_battle_ = missed_ticks_ < kTicksToEndBattle;
  if (was && !in_battle_ && !cleared_) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(players_path_, ec)) ::DeleteFileW(players_path_.c_str());
    {
      std::lock_guard<std::timed_mutex> lock(shared_->players_mutex);
      shared_->players.clear();
    }
    cleared_ = true;
    repaint_both();
    post_refresh();
    return;
  }
  if (in_battle_) cleared_ = false;
  if (shared_->dirty.exchange(false)) {
    repaint_both();
    post_refresh();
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
