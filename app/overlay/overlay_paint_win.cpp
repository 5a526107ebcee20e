// Drawing one overlay window: its picture (window_layout.h) item by item, off-screen
// and copied in one BitBlt; then the window is fitted to the picture's size.
#include <algorithm>
#include <ctime>
#include <utility>
#include <string>
#include <variant>

#include "app/log/log_severity.h"
#include "app/overlay/colour_scheme_state.h"
#include "app/overlay/manifest_lookup.h"
#include "app/overlay/overlay_app_win.h"
#include "app/overlay/overlay_icons_win.h"
#include "app/i18n/keys.h"
#include "app/i18n/localization.h"
#include "app/overlay/screen_dpi_win.h"
#include "app/overlay/streamer_state.h"
#include "app/overlay/statistics_state.h"
#include "app/overlay/window_layout.h"

namespace quillfen::overlay {

namespace {

// Paints an overlay window in three stages: the snapshot, settings and localized texts become a
// table, the table is laid out as positioned items, and those are drawn with GDI into a memory
// bitmap. paint_overlay drives the stages and shares per-window state with the helpers through
// WindowLook: DPI, fonts, work area and the last painted table. The fonts must exist before a
// paint, because the same handles measure the text and draw it. A picture whose size differs from
// the window's resizes the window and invalidates it, so a second paint follows at the new size.
COLORREF colorref(Rgb c) { return RGB(c.r, c.g, c.b); }

// A negative height asks for a character height. Fields not set here stay zero, so GDI picks the
// character width that suits the height.
LOGFONTW segoe_ui(int height, int weight) {
  LOGFONTW font{};
  font.lfHeight = height;
  font.lfWeight = weight;
  font.lfQuality = CLEARTYPE_NATURAL_QUALITY;
  ::lstrcpynW(font.lfFaceName, L"Segoe UI", LF_FACESIZE);
  return font;
}

int text_width(HDC dc, HFONT font, std::wstring_view text) {
  SelectObjectScope select(dc, font);
  // Stays zero if measuring fails, so the text then counts as 0 wide. The length is passed
  // explicitly because a view need not end in a null.
  SIZE size{};
  ::GetTextExtentPoint32W(dc, text.data(), static_cast<int>(text.size()), &size);
  return size.cx;
}

void fill_rect(HDC dc, const Box& box, Rgb colour) {
  UniqueBrush brush(::CreateSolidBrush(colorref(colour)));
  // GDI leaves out the right and bottom edges: x 10 with width 5 fills columns 10 to 14.
  RECT rect{box.x, box.y, box.x + box.width, box.y + box.height};
  ::FillRect(dc, &rect, brush.get());
}

// Draws the items of a picture; the fonts are the window's own.
struct ItemPainter {
  // Borrowed, like the fonts: the caller keeps all three alive while items are drawn.
  HDC dc;
  HFONT title_font, body_font;

  void operator()(const TextItem& item) const {
    SelectObjectScope select(dc, item.font == TextFont::title ? title_font : body_font);
    ::SetTextColor(dc, colorref(item.colour));
    ::SetBkMode(dc, TRANSPARENT);
    // With no alignment flag added, the text sits at the left and top of its box; DrawTextW clips
    // it to the box.
    UINT format = DT_SINGLELINE;
    if (item.align == TextAlign::center) format |= DT_CENTER;
    if (item.align == TextAlign::right) format |= DT_RIGHT;
    if (item.ellipsis) format |= DT_END_ELLIPSIS;
    const Box& b = item.box;
    RECT rect{b.x, b.y, b.x + b.width, b.y + b.height};
    ::DrawTextW(dc, item.text.c_str(), static_cast<int>(item.text.size()), &rect, format);
  }

  void operator()(const IconItem& item) const {
    // The meaning of `which` depends on the set: a HeaderIcon value, a platoon number or a count
    // of marks. Any set other than header and platoon is taken as gun marks.
    const Icon icon = item.set == IconSet::header ? header_icon(static_cast<HeaderIcon>(item.which))
                      : item.set == IconSet::platoon ? platoon_icon(item.which)
                                                     : gunmark_icon(item.which);
    const Box& b = item.box;
    if (!draw_icon_at(dc, icon, b.x, b.y, b.width, b.height) && item.fill_when_missing) {
      fill_rect(dc, b, *item.fill_when_missing);
    }
  }

  void operator()(const LineItem& item) const {
    UniquePen pen(::CreatePen(PS_SOLID, item.thickness, colorref(item.colour)));
    // Declared after the pen so that it is destroyed first; a pen must not be deleted while it is
    // selected into a DC.
    SelectObjectScope select_pen(dc, pen.get());
    ::MoveToEx(dc, item.x1, item.y1, nullptr);
    ::LineTo(dc, item.x2, item.y2);
  }
};

// Seconds east of UTC now, for the day of a past meeting in local time.
std::int32_t local_utc_offset_s() {
  TIME_ZONE_INFORMATION zone{};
  const DWORD which = ::GetTimeZoneInformation(&zone);
  // Windows gives the bias in minutes as UTC minus local time, hence the sign change at the end.
  // Bias -60 with a daylight bias of -60 makes -120, which returns 7200 seconds.
  LONG bias = zone.Bias;
  if (which == TIME_ZONE_ID_DAYLIGHT) bias += zone.DaylightBias;
  if (which == TIME_ZONE_ID_STANDARD) bias += zone.StandardBias;
  // When the zone cannot be read, days are counted in UTC.
  return which == TIME_ZONE_ID_INVALID ? 0 : static_cast<std::int32_t>(-bias * 60);
}

}  // namespace

void OverlayApp::create_fonts() {
  create_fonts(allies_look_);
  create_fonts(enemies_look_);
}

// The fonts depend on scale_, the window's DPI and bold_font_, so this has to run again after a
// change to one of them. Each reset replaces the previous font.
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
  // Copied unit by unit: wchar_t is 16 bits on Windows, so surrogate pairs survive.
  context.not_available.assign(not_available.begin(), not_available.end());
  context.nick_replacement = nick_replacements(*publisher_);
  context.streamer_mode = streamer_mode_on();
  context.scheme = current_colour_scheme();
  const std::wstring player_label = i18n::localized(i18n::keys::streamer_player);
  context.player_label.assign(player_label.begin(), player_label.end());
  context.now = static_cast<std::int64_t>(std::time(nullptr));
  for (auto [key, unit] : {std::pair{i18n::keys::age_minutes, &context.minutes_unit},
                           std::pair{i18n::keys::age_hours, &context.hours_unit},
                           std::pair{i18n::keys::age_days, &context.days_unit}}) {
    const std::wstring text = i18n::localized(key);
    unit->assign(text.begin(), text.end());
  }
  HistoryCells history;
  history.session = snapshot_.session;
  // Points into snapshot_ rather than copying, so `history` must not be used after the snapshot is
  // replaced.
  history.met_before = &snapshot_.met_before;
  history.utc_offset_s = local_utc_offset_s();
  WindowTable table = build_window_table(snapshot_.players, team, sort_mode_, fields_, context,
                                         tick_ms, history);
  const std::wstring& failure = snapshot_.statistics_failure;
  // Runs on the finished table, since it adjusts what build_window_table produced.
  apply_statistics_state(table, {snapshot_.statistics_pending,
                                 std::u16string(failure.begin(), failure.end())});
  return table;
}

WindowInput OverlayApp::window_input(int team, const WindowLook& look) const {
  namespace keys = i18n::keys;
  WindowInput input;
  input.scale = scale_;
  input.dpi = look.dpi;
  input.max_nick_chars = max_nick_chars_;
  input.allies = team == kAlliesTeam;
  // 0 stands for a work area not yet known; paint_overlay fills it in before asking for this
  // input.
  input.available_width = look.work_area ? look.work_area->width() : 0;
  WindowLabels& labels = input.labels;
  labels.title = i18n::localized(input.allies ? keys::allies_title : keys::enemies_title);
  labels.streamer_marker = i18n::localized(keys::streamer_marker);
  labels.tank_stats = i18n::localized(keys::tank_stats_header);
  labels.averages = i18n::localized(keys::averages_label);
  labels.fetch_failed = i18n::localized(keys::fetch_failed);
  labels.not_in_battle = i18n::localized(keys::not_in_battle);
  input.status_text = snapshot_.status_text;
  input.status_is_error = snapshot_.status_severity == logging::Severity::error;
  input.in_battle = snapshot_.in_battle;
  input.scheme = current_colour_scheme();
  return input;
}

void OverlayApp::paint_overlay(HWND window, int team, HDC paint_dc, const RECT& client) {
  const int W = client.right - client.left;
  const int H = client.bottom - client.top;
  WindowLook& look = look_of(window);
  RECT window_rect{};
  ::GetWindowRect(window, &window_rect);
  // The monitor the window is on, not the primary one.
  if (!look.work_area) look.work_area = work_area_near(window_rect);

  UniqueMemoryDc memory(::CreateCompatibleDC(paint_dc));
  // Made compatible with the paint DC, because a new memory DC holds only a monochrome bitmap. The
  // minimum of 1 keeps an empty client area from yielding a monochrome bitmap too.
  UniqueBitmap bitmap(::CreateCompatibleBitmap(paint_dc, std::max(W, 1), std::max(H, 1)));
  // Leaves before look.painted is touched, so it still describes the previous paint.
  if (!memory || !bitmap) return;
  SelectObjectScope select_bitmap(memory.get(), bitmap.get());
  HDC dc = memory.get();

  const WindowTable table = window_table(team, ::GetTickCount());
  look.painted = table;
  HFONT title_font = look.title_font.get(), body_font = look.body_font.get();
  const WindowPicture picture =
      lay_out_window(table, window_input(team, look), [&](TextFont font, std::wstring_view text) {
        return text_width(dc, font == TextFont::title ? title_font : body_font, text);
      });
  // Must come before the items are drawn, or the icons would be missing from the first table.
  if (picture.shows_table) ensure_overlay_icons();

  // Covers the current client area, not the picture's size; a larger picture is cut off until the
  // paint that follows the resize.
  fill_rect(dc, {0, 0, W, H}, picture.background);
  const ItemPainter painter{dc, title_font, body_font};
  for (const PictureItem& item : picture.items) std::visit(painter, item);

  fit_window(window, team, window_rect, picture.width, picture.height);
  ::BitBlt(paint_dc, 0, 0, W, H, dc, 0, 0, SRCCOPY);
}

// The enemies window keeps its right edge.
void OverlayApp::fit_window(HWND window, int team, const RECT& rect, int width, int height) {
  // Ends the resize cycle. A 300-wide window with a 340-wide picture is resized and invalidated;
  // the next paint finds 340 on both sides and returns here. Without this check each paint would
  // request another.
  if (width == rect.right - rect.left && height == rect.bottom - rect.top) return;
  // Dereferences the work area, so paint_overlay must have set it first.
  const ScreenRect fitted =
      fit_overlay_window(*look_of(window).work_area, screen_rect(rect), width, height, team);
  // This paint was laid out for the old size. Without NOCOPYBITS and a fresh
  // invalidation the system keeps those bits where they were and repaints only the
  // newly uncovered strip, so a window that grew or moved showed two half tables.
  ::SetWindowPos(window, nullptr, fitted.left, fitted.top, width, height,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCOPYBITS);
  // A window region does not follow a resize, so it is applied again once the new size is in
  // place.
  if (!dwm_rounded_) apply_rounded_region(window);
  ::InvalidateRect(window, nullptr, FALSE);
}

}  // namespace quillfen::overlay
