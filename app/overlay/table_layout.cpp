#include "app/overlay/table_layout.h"

#include <algorithm>

#include "app/overlay/overlay_settings.h"
#include "app/overlay/statistics_state.h"

namespace quillfen::overlay {

namespace {

std::wstring wide(std::u16string_view s) { return std::wstring(s.begin(), s.end()); }

constexpr std::array<Column, 5> kStatisticsColumns = {kBattles, kWinRate, kDamage,
                                                      kTankBattles, kTankWinRate};

}  // namespace

ColumnBoxes layout_columns(const WindowTable& table, const LayoutInput& input,
                           const MeasureText& measure) {
  auto S = [&](int n) { return scaled(n, input.factor); };
  const int slot = S(14) + S(4), margin = S(10), pad = S(12);
  ColumnBoxes col;
  col[kNick].visible = table.columns.nick;
  col[kTank].visible = table.columns.tank;
  col[kBattles].visible = table.show_battles;
  col[kWinRate].visible = table.show_win_rate;
  col[kDamage].visible = table.show_avg_damage;
  col[kTankBattles].visible = col[kTankWinRate].visible = table.show_tank_stats;
  col[kAge].visible = std::any_of(table.rows.begin(), table.rows.end(),
                                  [](const TableRow& row) { return !row.age.empty(); });

  std::array<int, kColumnCount> measured{};
  for (int c = 0; c < kColumnCount; ++c) measured[c] = col[c].visible ? S(32) : 0;
  auto widen = [&](Column c, std::u16string_view text) {
    if (col[c].visible) measured[c] = std::max(measured[c], measure(wide(text)));
  };
  for (const TableRow& row : table.rows) {
    if (col[kNick].visible) {
      // A platoon member's name is drawn beside the platoon icon.
      const int icon_room = row.platoon_number != 0 ? slot : 0;
      measured[kNick] = std::max(measured[kNick], measure(wide(row.nick)) + icon_room);
    }
    if (!row.tank_measure.empty()) widen(kTank, row.tank_measure);
    widen(kWinRate, row.win_rate);
    widen(kBattles, row.battles);
    widen(kDamage, row.avg_damage);
    widen(kTankBattles, row.tank_battles);
    widen(kTankWinRate, row.tank_win_rate);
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
  const int nick_low = input.max_nick_chars <= 10 ? S(70) : S(140);
  const std::array<std::pair<int, int>, kColumnCount> limits = {{{nick_low, S(480)},
                                                                 {S(60), S(120)},
                                                                 {S(60), S(120)},
                                                                 {S(70), S(140)},
                                                                 {S(80), S(160)},
                                                                 {S(60), S(120)},
                                                                 {S(70), S(140)},
                                                                 {S(40), S(80)}}};
  for (int c = 0; c < kColumnCount; ++c) {
    if (!col[c].visible) continue;
    col[c].width = std::clamp(measured[c] + pad, limits[c].first, limits[c].second);
    if (c != kAge) col[c].width = std::max(col[c].width, pad + S(32));
  }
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
  const int available = input.available_width - S(16);
  if (const int total = columns_width(col, input.factor); available < total && col[kNick].visible) {
    col[kNick].width = std::max(col[kNick].width - (total - available), nick_low);
  }
  int x = margin;
  static constexpr std::array<Column, kColumnCount> kAlliesOrder = {
      kNick, kTank, kBattles, kWinRate, kDamage, kTankBattles, kTankWinRate, kAge};
  static constexpr std::array<Column, kColumnCount> kEnemiesOrder = {
      kAge, kTankWinRate, kTankBattles, kDamage, kWinRate, kBattles, kTank, kNick};
  for (Column c : input.allies ? kAlliesOrder : kEnemiesOrder) {
    if (!col[c].visible) continue;
    col[c].x = x;
    x += col[c].width;
  }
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
