// Drawing one overlay window: title, header icons, one row per player, the team
// averages or a single message, all off-screen and copied in one BitBlt; then the
// window is fitted to what was drawn.
#include <algorithm>
#include <array>
#include <ctime>
#include <string>

#include "app/log/log_severity.h"
#include "app/overlay/manifest_lookup.h"
#include "app/overlay/overlay_app_win.h"
#include "app/overlay/overlay_icons_win.h"
#include "app/i18n/keys.h"
#include "app/i18n/localization.h"
#include "app/overlay/screen_dpi_win.h"
#include "app/overlay/streamer_state.h"
#include "app/overlay/statistics_state.h"
#include "app/overlay/table_layout.h"

namespace quillfen::overlay {

namespace {

COLORREF colorref(Rgb c) { return RGB(c.r, c.g, c.b); }

std::wstring wide(const std::u16string& s) { return std::wstring(s.begin(), s.end()); }

LOGFONTW segoe_ui(int height, int weight) {
  LOGFONTW font{};
  font.lfHeight = height;
  font.lfWeight = weight;
  font.lfQuality = CLEARTYPE_NATURAL_QUALITY;
  ::lstrcpynW(font.lfFaceName, L"Segoe UI", LF_FACESIZE);
  return font;
}

void draw_text_cell(HDC dc, HFONT font, int x, int y, int width, Rgb colour,
                    const std::wstring& text, UINT format) {
  SelectObjectScope select(dc, font);
  ::SetTextColor(dc, colorref(colour));
  ::SetBkMode(dc, TRANSPARENT);
  RECT rect{x, y, x + width, y + 1000};
  ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rect, format);
}

int text_width(HDC dc, HFONT font, const std::wstring& text) {
  SelectObjectScope select(dc, font);
  SIZE size{};
  ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
  return size.cx;
}

void fill_rect(HDC dc, int x, int y, int w, int h, Rgb colour) {
  UniqueBrush brush(::CreateSolidBrush(colorref(colour)));
  RECT rect{x, y, x + w, y + h};
  ::FillRect(dc, &rect, brush.get());
}


}  // namespace

void OverlayApp::create_fonts() {
  create_fonts(allies_look_);
  create_fonts(enemies_look_);
}

void OverlayApp::create_fonts(WindowLook& look) {
  const float factor = layout_scale(scale_, look.dpi);
  const LOGFONTW title = segoe_ui(title_font_height(factor), bold_font_ ? 900 : 400);
  const LOGFONTW body = segoe_ui(body_font_height(factor), bold_font_ ? 700 : 400);
  look.title_font.reset(::CreateFontIndirectW(&title));
  look.body_font.reset(::CreateFontIndirectW(&body));
}

WindowTable OverlayApp::window_table(int team, std::uint32_t tick_ms) const {
  TextContext context;
  context.max_nick_chars = max_nick_chars_;
  const std::wstring not_available = i18n::localized(i18n::keys::not_available);
  context.not_available.assign(not_available.begin(), not_available.end());
  context.nick_replacement = nick_replacements(*publisher_);
  context.streamer_mode = streamer_mode_on();
  const std::wstring player_label = i18n::localized(i18n::keys::streamer_player);
  context.player_label.assign(player_label.begin(), player_label.end());
  context.now = static_cast<std::int64_t>(std::time(nullptr));
  for (auto [key, unit] : {std::pair{i18n::keys::age_minutes, &context.minutes_unit},
                           std::pair{i18n::keys::age_hours, &context.hours_unit},
                           std::pair{i18n::keys::age_days, &context.days_unit}}) {
    const std::wstring text = i18n::localized(key);
    unit->assign(text.begin(), text.end());
  }
  WindowTable table =
      build_window_table(snapshot_.players, team, sort_mode_, fields_, context, tick_ms);
  const std::wstring& failure = snapshot_.statistics_failure;
  apply_statistics_state(table, {snapshot_.statistics_pending,
                                 std::u16string(failure.begin(), failure.end())});
  return table;
}

void OverlayApp::paint_overlay(HWND window, int team, HDC paint_dc, const RECT& client) {
  const int W = client.right - client.left;
  const int H = client.bottom - client.top;
  // Every length follows the player's scale and the DPI of the window's monitor.
  WindowLook& look = look_of(window);
  const float factor = layout_scale(scale_, look.dpi);
  auto S = [factor](int n) { return scaled(n, factor); };
  const int icon = S(14), gap = S(4), slot = icon + gap, margin = S(10);
  const bool allies = team == kAlliesTeam;
  HFONT body = look.body_font.get();
  RECT window_rect{};
  ::GetWindowRect(window, &window_rect);
  // The monitor the window is on, not the primary one.
  if (!look.work_area) look.work_area = work_area_near(window_rect);
  const ScreenRect area = *look.work_area;

  // 1. Off-screen buffer.
  UniqueMemoryDc memory(::CreateCompatibleDC(paint_dc));
  UniqueBitmap bitmap(::CreateCompatibleBitmap(paint_dc, std::max(W, 1), std::max(H, 1)));
  if (!memory || !bitmap) return;
  SelectObjectScope select_bitmap(memory.get(), bitmap.get());
  HDC dc = memory.get();
  fill_rect(dc, 0, 0, W, H, palette::background);

  // 2. Title.
  const std::wstring& title =
      i18n::localized(allies ? i18n::keys::allies_title : i18n::keys::enemies_title);
  draw_text_cell(dc, look.title_font.get(), margin, S(6), W - S(20), palette::white, title,
                 allies ? DT_SINGLELINE : DT_SINGLELINE | DT_RIGHT);

  // 3. This window's rows from a private copy of the list.
  const OverlaySnapshot& snapshot = snapshot_;
  const WindowTable table = window_table(team, ::GetTickCount());
  look.painted = table;

  // The streamer-mode marker sits at the inner end of the title row, away from the
  // title; the window is widened below so that the two never meet.
  int title_row_width = 0;
  if (table.streamer_marker) {
    const std::wstring& marker = i18n::localized(i18n::keys::streamer_marker);
    title_row_width = streamer_title_row_width(factor, text_width(dc, look.title_font.get(), title),
                                               text_width(dc, body, marker));
    draw_text_cell(dc, body, margin, S(7), W - S(20), palette::streamer_marker, marker,
                   allies ? DT_SINGLELINE | DT_RIGHT : DT_SINGLELINE);
  }

  // 4. Column widths, from the table and the body font's measure.
  LayoutInput layout;
  layout.factor = factor;
  layout.max_nick_chars = max_nick_chars_;
  layout.allies = allies;
  layout.available_width = area.width();
  layout.tank_stats_label = i18n::localized(i18n::keys::tank_stats_header);
  layout.averages_label = i18n::localized(i18n::keys::averages_label);
  const ColumnBoxes col = layout_columns(table, layout, [&](std::wstring_view text) {
    return text_width(dc, body, std::wstring(text));
  });
  const std::wstring& tank_stats_label = layout.tank_stats_label;
  const std::wstring& averages_label = layout.averages_label;
  const std::wstring statistics_failure = wide(table.statistics_failure);

  // 5. Body.
  int y = S(30);
  const std::wstring fetch_failed = i18n::localized(i18n::keys::fetch_failed);
  auto draw_message = [&](const std::wstring& text, Rgb colour) {
    draw_text_cell(dc, body, margin, y + margin, W - S(20), colour, text,
                   DT_SINGLELINE | DT_CENTER);
    y += S(40);
  };
  if (!snapshot.status_text.empty()) {
    draw_message(snapshot.status_text, snapshot.status_severity == config::Severity::error
                                           ? palette::red
                                           : palette::message_grey);
  } else if (table.rows.empty() && table.other_window_rows > 0) {
    // The other team's window carries the battle; this one stays a bare title.
  } else if (!table.rows.empty()) {
    ensure_overlay_icons();
    static constexpr std::array<std::pair<Column, HeaderIcon>, 5> kHeaders = {
        {{kNick, HeaderIcon::player},
         {kTank, HeaderIcon::tank},
         {kBattles, HeaderIcon::battle},
         {kWinRate, HeaderIcon::winrate},
         {kDamage, HeaderIcon::damage}}};
    for (auto [c, which] : kHeaders) {
      if (!col[c].visible) continue;
      const int size = c == kNick ? S(21) : c == kTank ? S(24) : S(23);
      draw_icon_centered(dc, header_icon(which), col[c].x, S(30), col[c].width, S(18), size);
    }
    if (table.show_tank_stats) {
      const int left = std::min(col[kTankBattles].x, col[kTankWinRate].x);
      draw_text_cell(dc, body, left, S(28), col[kTankBattles].width + col[kTankWinRate].width,
                     palette::message_grey, tank_stats_label, DT_SINGLELINE | DT_CENTER);
    }
    y += S(4) + S(18);

    auto draw_platoon = [&](int px, int py, int number) {
      if (!draw_icon_at(dc, platoon_icon(number), px, py, icon, icon)) {
        fill_rect(dc, px, py, icon, icon, palette::platoon_placeholder);
      }
    };
    constexpr UINT kNumber = DT_SINGLELINE | DT_CENTER;
    constexpr UINT kName = DT_SINGLELINE | DT_END_ELLIPSIS;
    // The number cells at the current y, of a player's row or of the averages, which
    // name their texts and colours alike.
    auto draw_numbers = [&](const auto& cells) {
      const auto cell = [&](Column c, const std::u16string& text, Rgb colour) {
        if (!col[c].visible) return;
        draw_text_cell(dc, body, col[c].x, y, col[c].width, colour, wide(text), kNumber);
      };
      cell(kBattles, cells.battles, cells.battles_colour);
      cell(kWinRate, cells.win_rate, cells.win_rate_colour);
      cell(kDamage, cells.avg_damage, cells.avg_damage_colour);
    };
    for (const TableRow& row : table.rows) {
      const bool platoon = row.platoon_number != 0;
      if (col[kNick].visible) {
        const ColumnBox& c = col[kNick];
        if (platoon) {
          const int text_x = allies ? c.x + slot : c.x;
          draw_text_cell(dc, body, text_x, y, c.width - slot, row.nick_colour, wide(row.nick),
                         kName);
          draw_platoon(allies ? c.x + S(2) : c.x + c.width - slot, y + gap, row.platoon_number);
        } else {
          draw_text_cell(dc, body, c.x, y, c.width, row.nick_colour, wide(row.nick), kName);
        }
      }
      if (col[kTank].visible) {
        const ColumnBox& c = col[kTank];
        int offset = 0;
        if (!col[kNick].visible && platoon) {
          draw_platoon(c.x + S(2), y + gap, row.platoon_number);
          offset = slot;
        }
        const bool marks = row.gunmark_icon != 0;
        const int reserve = marks ? S(18) + gap : 0;
        const int text_x = allies ? c.x + offset + reserve : c.x + offset;
        const std::wstring tank = wide(row.tank);
        draw_text_cell(dc, body, text_x, y, c.width - offset - reserve, row.tank_colour, tank,
                       kName);
        if (marks) {
          int mark_x = c.x + offset + S(2);
          if (!allies) {
            mark_x = c.x + std::min(text_width(dc, body, tank) + gap, c.width - S(18) - S(2));
            mark_x = std::max(mark_x, c.x);
          }
          draw_icon_at(dc, gunmark_icon(row.gunmark_icon), mark_x, y + S(2), S(18), S(14));
        }
      }
      if (statistics_failure.empty() || !row.age.empty()) {
        draw_numbers(row);
        if (table.show_tank_stats) {
          draw_text_cell(dc, body, col[kTankBattles].x, y, col[kTankBattles].width,
                         row.tank_battles_colour, wide(row.tank_battles), kNumber);
          draw_text_cell(dc, body, col[kTankWinRate].x, y, col[kTankWinRate].width,
                         row.tank_win_rate_colour, wide(row.tank_win_rate), kNumber);
        }
      } else if (const auto [span_x, span_width] = statistics_span(col); span_width > 0) {
        draw_text_cell(dc, body, span_x, y, span_width, palette::red, statistics_failure,
                       kNumber | DT_END_ELLIPSIS);
      }
      if (!row.age.empty() && col[kAge].visible) {
        draw_text_cell(dc, body, col[kAge].x, y, col[kAge].width, dimmed(palette::message_grey),
                       wide(row.age), kNumber);
      }
      y += S(20);
    }

    if (table.show_averages) {
      {
        // A hairline: one pixel at 96 DPI, thicker only as the screen's DPI grows.
        const int line = std::max(1, scaled(1, layout_scale(1.0f, look.dpi)));
        UniquePen pen(::CreatePen(PS_SOLID, line, colorref(palette::separator)));
        SelectObjectScope select_pen(dc, pen.get());
        ::MoveToEx(dc, margin, y + gap, nullptr);
        ::LineTo(dc, W - margin, y + gap);
      }
      y += S(8);
      if (allies) {
        for (Column c : {kNick, kTank, kBattles, kWinRate, kDamage, kTankBattles, kTankWinRate}) {
          if (!col[c].visible) continue;
          draw_text_cell(dc, body, col[c].x, y, col[c].width, palette::message_grey,
                         averages_label, DT_SINGLELINE);
          break;
        }
      } else {
        draw_text_cell(dc, body, margin, y, W - S(20), palette::message_grey, averages_label,
                       DT_SINGLELINE | DT_RIGHT);
      }
      draw_numbers(table.averages);
      y += S(20);
    }
  } else {
    const bool present = snapshot.in_battle;
    draw_message(present ? fetch_failed : i18n::localized(i18n::keys::not_in_battle),
                 present ? palette::red : palette::message_grey);
  }

  // 6. Fit the window to its content; the enemies window keeps its right edge.
  const int height = y + margin;
  const int width = window_width(col, factor, title_row_width);
  const RECT& rect = window_rect;
  if (width != rect.right - rect.left || height != rect.bottom - rect.top) {
    const ScreenRect fitted = fit_overlay_window(area, screen_rect(rect), width, height, team);
    // This paint was laid out for the old size. Without NOCOPYBITS and a fresh
    // invalidation the system keeps those bits where they were and repaints only the
    // newly uncovered strip, so a window that grew or moved showed two half tables.
    ::SetWindowPos(window, nullptr, fitted.left, fitted.top, width, height,
                   SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCOPYBITS);
    if (!dwm_rounded_) apply_rounded_region(window);
    ::InvalidateRect(window, nullptr, FALSE);
  }

  // 7. One copy to the screen.
  ::BitBlt(paint_dc, 0, 0, W, H, dc, 0, 0, SRCCOPY);
}

}  // namespace quillfen::overlay
