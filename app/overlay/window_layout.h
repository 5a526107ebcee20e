// One overlay window as a picture: its size and every text, icon and line in it,
// with rectangles, colours and fonts, in the order they are drawn. Pure: the text
// widths come from the caller's measure, so the whole look (title, header, rows,
// averages, messages; DPI, streamer mode, the mirrored enemies window) is tested
// natively. The painter only draws what it is given.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "app/overlay/colours.h"
#include "app/overlay/table_layout.h"
#include "app/overlay/team_table.h"

namespace quillfen::overlay {

struct Box {
  int x = 0, y = 0, width = 0, height = 0;
  friend bool operator==(const Box&, const Box&) = default;
};

enum class TextFont { title, body };
enum class TextAlign { left, center, right };

struct TextItem {
  Box box;  // single line from the top of the box; clipped to it
  std::wstring text;
  Rgb colour;
  TextFont font = TextFont::body;
  TextAlign align = TextAlign::left;
  bool ellipsis = false;  // "…" at the end of a text wider than its box
};

// The header icons, in the order of their resources.
enum class HeaderIcon { player = 0, battle = 1, tank = 2, winrate = 3, damage = 4 };
enum class IconSet { header, platoon, gunmark };

struct IconItem {
  IconSet set = IconSet::header;
  int which = 0;  // a HeaderIcon, a platoon number or a gunmark count (1..3)
  Box box;        // drawn stretched to it
  // Drawn in this colour instead when the picture could not be had.
  std::optional<Rgb> fill_when_missing;
};

struct LineItem {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  int thickness = 1;
  Rgb colour;
};

using PictureItem = std::variant<TextItem, IconItem, LineItem>;

struct WindowPicture {
  int width = 0, height = 0;  // the size the window is fitted to
  Rgb background;
  std::vector<PictureItem> items;
  bool shows_table = false;  // header and rows: the icons must be loaded
};

// The words a window shows besides its table, in the player's language.
struct WindowLabels {
  std::wstring title;
  std::wstring streamer_marker;
  std::wstring tank_stats;
  std::wstring averages;
  std::wstring fetch_failed;
  std::wstring not_in_battle;
};

struct WindowInput {
  float scale = 1.0f;  // the player's scale
  int dpi = 96;        // of the monitor the window is on
  int max_nick_chars = 0;
  bool allies = true;
  int available_width = 0;  // of the work area the window is on
  WindowLabels labels;
  // A status line replaces the table; an error is drawn in the failure colour.
  std::wstring status_text;
  bool status_is_error = false;
  bool in_battle = false;  // with no rows: the fetch failed rather than no battle
  // Whose failure colour the error status, "fetch failed" and a statistics failure
  // text are drawn in (the cells' colours come with the table).
  ColourScheme scheme = ColourScheme::standard;
};

using MeasureFontText = std::function<int(TextFont, std::wstring_view)>;

WindowPicture lay_out_window(const WindowTable& table, const WindowInput& input,
                             const MeasureFontText& measure);

}  // namespace quillfen::overlay
