// The columns of one overlay window, laid out from its table: which are shown, how
// wide and where, in pixels at the window's scale. Pure: the text widths come from
// the caller's measure (the painter's body font), so the rules are tested natively
// with a measure of their own.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "app/overlay/team_table.h"

namespace quillfen::overlay {

// kTankBattles and kTankWinRate are the "in this tank" column: battles and win rate
// under one header. kAge, at the outer end, says how old remembered numbers are; it
// is shown only when a row has such numbers.
enum Column {
  kNick = 0, kTank, kBattles, kWinRate, kDamage, kTankBattles, kTankWinRate, kAge, kColumnCount
};

struct ColumnBox {
  bool visible = false;
  int width = 0;
  int x = 0;
};
using ColumnBoxes = std::array<ColumnBox, kColumnCount>;

struct LayoutInput {
  float factor = 1.0f;  // layout_scale(scale, dpi)
  int max_nick_chars = 0;
  bool allies = true;   // allies read left to right; the enemies window is mirrored
  int available_width = 0;  // of the work area the window is on
  std::wstring tank_stats_label;  // the header over the two tank columns
  std::wstring averages_label;    // the averages row's label
};

// A text's width in the body font, in pixels.
using MeasureText = std::function<int(std::wstring_view)>;

ColumnBoxes layout_columns(const WindowTable& table, const LayoutInput& input,
                           const MeasureText& measure);

// The columns' total width with the left margin.
int columns_width(const ColumnBoxes& columns, float factor);

// The statistics columns side by side, as one box for a failure text: its x and
// width (0 when none is shown).
std::pair<int, int> statistics_span(const ColumnBoxes& columns);

// The width of a title row that carries the streamer marker at its inner end:
// margins, the title, a gap and the marker.
int streamer_title_row_width(float factor, int title_width, int marker_width);

// The window's width: at least its minimum, its columns and its title row.
int window_width(const ColumnBoxes& columns, float factor, int title_row_width);

}  // namespace quillfen::overlay
