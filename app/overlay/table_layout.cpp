#include "app/overlay/table_layout.h"

#include <algorithm>

#include "app/overlay/overlay_settings.h"
#include "app/overlay/statistics_state.h"

namespace quillfen::overlay {

namespace {

std::wstring wide(std::u16string_view s) { return std::wstring(s.begin(), s.end()); }

constexpr std::array<Column, 5> kStatisticsColumns = {kBattles, kWinRate, kDamage,
                                                      kTankBattles, kTankWinRate};

// Which columns the window shows: its display fields, and the age column only where
// a row has remembered numbers.
ColumnBoxes visible_columns(const WindowTable& table) {
  ColumnBoxes col;
  col[kNick].visible = table.columns.nick;
  col[kTank].visible = table.columns.tank;
  col[kBattles].visible = table.show_battles;
  col[kWinRate].visible = table.show_win_rate;
  col[kDamage].visible = table.show_avg_damage;
  col[kTankBattles].visible = col[kTankWinRate].visible = table.show_tank_stats;
  col[kMetBefore].visible = table.show_met_before;
  col[kAge].visible = std::any_of(table.rows.begin(), table.rows.end(),
                                  [](const TableRow& row) { return !row.age.empty(); });
  return col;
}

using ColumnWidths = std::array<int, kColumnCount>;

// The widest text of each shown column, at least 32 units.
ColumnWidths widest_texts(const WindowTable& table, const ColumnBoxes& col,
                          const MeasureText& measure, float factor) {
  auto S = [&](int n) { return scaled(n, factor); };
  ColumnWidths measured{};
  for (int c = 0; c < kColumnCount; ++c) measured[c] = col[c].visible ? S(32) : 0;
  auto widen = [&](Column c, std::u16string_view text) {
    if (col[c].visible) measured[c] = std::max(measured[c], measure(wide(text)));
  };
  for (const TableRow& row : table.rows) {
    if (col[kNick].visible) {
      // A platoon member's name is drawn beside the platoon icon.
      const int icon_room = row.platoon_number != 0 ? S(14) + S(4) : 0;
      measured[kNick] = std::max(measured[kNick], measure(wide(row.nick)) + icon_room);
    }
    if (!row.tank_measure.empty()) widen(kTank, row.tank_measure);
    widen(kWinRate, row.win_rate);
    widen(kBattles, row.battles);
    widen(kDamage, row.avg_damage);
    widen(kTankBattles, row.tank_battles);
    widen(kTankWinRate, row.tank_win_rate);
    widen(kMetBefore, row.met_before);
    widen(kAge, row.age);
  }
  if (table.statistics_waiting) {
    // Room for the numbers that will replace the placeholders: the columns keep
    // their width when they come.
    widen(kBattles, kBattlesSample);
    widen(kWinRate, kWinRateSample);
    widen(kDamage, kDamageSample);
    widen(kTankBattles, kBattlesSample);
    widen(kTankWinRate, kWinRateSample);
  }
  return measured;
}

// The names' narrowest width: short names (at most 10 characters) may go narrower.
int nick_lower_limit(const LayoutInput& input) {
  return scaled(input.max_nick_chars <= 10 ? 70 : 140, input.factor);
}

// Each shown column as wide as its widest text and the padding, within the
// column's limits.
void set_widths(ColumnBoxes& col, const ColumnWidths& measured, int nick_low, float factor) {
  auto S = [&](int n) { return scaled(n, factor); };
  const int pad = S(12);
  const std::array<std::pair<int, int>, kColumnCount> limits = {{{nick_low, S(480)},
                                                                 {S(60), S(120)},
                                                                 {S(60), S(120)},
                                                                 {S(70), S(140)},
                                                                 {S(80), S(160)},
                                                                 {S(60), S(120)},
                                                                 {S(70), S(140)},
                                                                 {S(40), S(120)},
                                                                 {S(40), S(80)}}};
  for (int c = 0; c < kColumnCount; ++c) {
    if (!col[c].visible) continue;
    col[c].width = std::clamp(measured[c] + pad, limits[c].first, limits[c].second);
    if (c != kAge) col[c].width = std::max(col[c].width, pad + S(32));
  }
}

// Texts that stand over several columns widen the columns under them: the tank
// statistics' header, the averages row's label and a failure text.
void widen_under_wide_texts(ColumnBoxes& col, const WindowTable& table,
                            const LayoutInput& input, const MeasureText& measure) {
  const int pad = scaled(12, input.factor);
  // The pair of tank columns is at least as wide as its header.
  if (table.show_tank_stats) {
    const int label = measure(input.tank_stats_label) + pad;
    const int pair = col[kTankBattles].width + col[kTankWinRate].width;
    if (pair < label) col[kTankWinRate].width += label - pair;
  }
  if (table.show_averages) {
    const int label = measure(input.averages_label) + pad;
    for (Column c : {kNick, kTank}) {
      if (col[c].visible) col[c].width = std::max(col[c].width, label);
    }
  }
  // A failure text across the statistics columns fits in them: the last one grows.
  if (!table.statistics_failure.empty()) {
    int span = 0;
    Column last = kColumnCount;
    for (Column c : kStatisticsColumns) {
      if (col[c].visible) span += col[c].width, last = c;
    }
    const int needed = measure(wide(table.statistics_failure)) + pad;
    if (last != kColumnCount && span < needed) col[last].width += needed - span;
  }
}

// On a screen too narrow for the window the names give way, down to their lower
// limit. Then the columns are placed in reading order, mirrored for the enemies.
void fit_and_place(ColumnBoxes& col, const LayoutInput& input, int nick_low) {
  const int available = input.available_width - scaled(16, input.factor);
  if (const int total = columns_width(col, input.factor); available < total && col[kNick].visible) {
    col[kNick].width = std::max(col[kNick].width - (total - available), nick_low);
  }
  int x = scaled(10, input.factor);  // the left margin
  static constexpr std::array<Column, kColumnCount> kAlliesOrder = {
      kNick, kMetBefore, kTank, kBattles, kWinRate, kDamage, kTankBattles, kTankWinRate, kAge};
  static constexpr std::array<Column, kColumnCount> kEnemiesOrder = {
      kAge, kTankWinRate, kTankBattles, kDamage, kWinRate, kBattles, kTank, kMetBefore, kNick};
  for (Column c : input.allies ? kAlliesOrder : kEnemiesOrder) {
    if (!col[c].visible) continue;
    col[c].x = x;
    x += col[c].width;
  }
}

}  // namespace

ColumnBoxes layout_columns(const WindowTable& table, const LayoutInput& input,
                           const MeasureText& measure) {
  ColumnBoxes col = visible_columns(table);
  const int nick_low = nick_lower_limit(input);
  set_widths(col, widest_texts(table, col, measure, input.factor), nick_low, input.factor);
  widen_under_wide_texts(col, table, input, measure);
  fit_and_place(col, input, nick_low);
  return col;
}

int columns_width(const ColumnBoxes& columns, float factor) {
  int total = scaled(10, factor);
  for (const ColumnBox& c : columns) total += c.width;
  return total;
}

std::pair<int, int> statistics_span(const ColumnBoxes& columns) {
  int left = 0, right = 0;
  for (Column c : kStatisticsColumns) {
    if (!columns[c].visible) continue;
    left = right == 0 ? columns[c].x : std::min(left, columns[c].x);
    right = std::max(right, columns[c].x + columns[c].width);
  }
  return {left, right - left};
}

int streamer_title_row_width(float factor, int title_width, int marker_width) {
  const int margin = scaled(10, factor);
  return margin + title_width + scaled(16, factor) + marker_width + margin;
}

int window_width(const ColumnBoxes& columns, float factor, int title_row_width) {
  return std::max({scaled(320, factor), columns_width(columns, factor), title_row_width});
}

}  // namespace quillfen::overlay
