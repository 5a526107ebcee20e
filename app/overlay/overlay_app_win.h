// The overlay: a view of two layered, topmost tool windows (allies and enemies)
// owned by one overlay thread. It draws the snapshots the battle session hands it
// and the settings it was started with or is sent; it reads and deletes no file.
// Everything here runs on the overlay thread; only the feed is shared.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/overlay/overlay_settings.h"
#include "app/overlay/overlay_feed.h"
#include "app/overlay/overlay_start_params.h"
#include "app/overlay/screen_placement.h"
#include "app/overlay/team_table.h"
#include "app/overlay/window_layout.h"
#include "common/owners.h"

namespace quillfen::overlay {

inline constexpr wchar_t kOverlayWindowClass[] = L"QuillfenOverlayWnd";
inline constexpr wchar_t kAlliesWindowTitle[] = L"\u0421\u043e\u044e\u0437\u043d\u0438\u043a\u0438";
inline constexpr wchar_t kEnemiesWindowTitle[] =
    L"\u041f\u0440\u043e\u0442\u0438\u0432\u043d\u0438\u043a\u0438";

class OverlayApp {
 public:
  // `feed` is where later snapshots arrive (WM_OVERLAY_PLAYERS).
  OverlayApp(const OverlayStartParams& params, std::shared_ptr<OverlayFeed> feed);
  ~OverlayApp();
  OverlayApp(const OverlayApp&) = delete;
  OverlayApp& operator=(const OverlayApp&) = delete;

  // Creates the windows, runs the message loop until WM_QUIT; 1 when the windows
  // could not be created, else 0.
  int run();

  LRESULT overlay_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

  // Placement, opacity and scale (overlay_windows_win.cpp).
  bool create_overlay_windows();
  void place_window(HWND window, int team);
  void apply_rounded_region(HWND window);
  void set_visible(bool visible);
  void save_positions(std::wstring_view key, POINT point);

  // Rendering (overlay_paint_win.cpp). Fonts follow the player's scale and each
  // window's DPI.
  void create_fonts();
  void paint_overlay(HWND window, int team, HDC paint_dc, const RECT& client);
  // What the window of `team` shows of the players at `tick_ms` (animated colours).
  WindowTable window_table(int team, std::uint32_t tick_ms) const;

 private:
  struct ThreadTimer {
    using type = UINT_PTR;
    static type invalid() noexcept { return 0; }
    static void close(type id) noexcept { ::KillTimer(nullptr, id); }
  };

  void handle_thread_message(const MSG& msg);
  void on_repaint_timer();
  void take_snapshot();
  void end_drag(HWND window);
  void repaint_both();
  void post_refresh();
  void step_opacity_and_apply(int direction);
  void step_scale_and_refont(int direction);
  void store_display_fields();
  void store_setting(const char* key, const std::string& value);
  void forget_window(HWND window);
  void on_dpi_changed(HWND window, int dpi, const RECT& suggested);
  void on_mouse(HWND window, UINT message, LPARAM lparam);
  void release_ui();
  void start_repaint_timer();
  void warm_up();  // standby: what the first paint would load, loaded now

  std::wstring config_path_;
  int sort_mode_ = config::kDefaultSortMode;
  int max_nick_chars_ = config::kMaxNickChars;
  const config::PublisherRow* publisher_;  // never null
  DisplayFields fields_;
  bool bold_font_ = true;
  StoredPosition stored_left_, stored_right_;

  UniqueBrush class_brush_;
  UniqueWindow allies_window_, enemies_window_;
  // What a window is drawn with at the DPI of the monitor it is on. The two windows
  // may stand on monitors of different DPI.
  struct WindowLook {
    int dpi = 96;
    UniqueFont title_font, body_font;
    // The work area of the window's monitor; asking for it costs more than the rest
    // of a paint under some systems, so it is kept until the window moves or the
    // desktop changes.
    std::optional<ScreenRect> work_area;
    // The table of the last paint; the timer repaints only when it would change.
    std::optional<WindowTable> painted;
  };
  WindowLook allies_look_, enemies_look_;
  WindowLook& look_of(HWND window) {
    return window == enemies_window_.get() ? enemies_look_ : allies_look_;
  }
  void create_fonts(WindowLook& look);
  // What the painter lays a window out from besides its table.
  WindowInput window_input(int team, const WindowLook& look) const;
  // Sizes the window to its picture; `rect` is where it is now.
  void fit_window(HWND window, int team, const RECT& rect, int width, int height);
  bool placing_ = false;  // place_window is moving a window: it chose the size itself

  std::shared_ptr<OverlayFeed> feed_;
  OverlaySnapshot snapshot_;  // what is drawn; replaced from the feed
  bool dirty_ = false;        // a repaint is due at the next timer tick

  UniqueResource<ThreadTimer> timer_;
  bool dragging_ = false;
  POINT drag_cursor_start_{};
  POINT drag_window_start_{};
  bool visible_ = true;
  float opacity_ = kDefaultOpacity;
  float scale_ = kDefaultScale;
  DWORD ui_thread_id_ = 0;
  bool dwm_rounded_ = false;
  bool standby_ = false;  // windows created hidden, shown by the first snapshot that asks
};

}  // namespace quillfen::overlay
