/*
 * Overwrites the statistics cells of a table that is already built. It relies on each row's age
 * being set beforehand, and has to run before layout_columns, which sizes columns from these
 * texts, statistics_waiting and statistics_failure.
 */
#include "app/overlay/statistics_state.h"

namespace quillfen::overlay {

namespace {

// A template, so that rows and the averages, which share these six fields, take the same code.
template <typename Cells>
void set_cells(Cells& cells, const std::u16string& text, Rgb colour) {
  cells.battles = cells.win_rate = cells.avg_damage = text;
  cells.battles_colour = cells.win_rate_colour = cells.avg_damage_colour = colour;
}

// A player's row also has the cells of the statistics in the current tank (the
// averages row has none).
void set_row_cells(TableRow& row, const std::u16string& text, Rgb colour) {
  set_cells(row, text, colour);
  row.tank_battles = row.tank_win_rate = text;
  row.tank_battles_colour = row.tank_win_rate_colour = colour;
}

}  // namespace

void apply_statistics_state(WindowTable& table, const StatisticsState& state) {
  if (!state.failure.empty()) {
    for (TableRow& row : table.rows) {
      if (row.age.empty()) set_row_cells(row, u"", palette::red);
    }
    // The averages' cells keep their old text here; only this flag hides them.
    table.show_averages = false;
    table.statistics_failure = state.failure;
    return;
  }
  // With neither failure nor pending, the table stays exactly as built.
  if (!state.pending) return;
  for (TableRow& row : table.rows) {
    if (row.age.empty()) set_row_cells(row, kStatisticsPlaceholder, palette::statistics_placeholder);
  }
  set_cells(table.averages, kStatisticsPlaceholder, palette::statistics_placeholder);
  table.statistics_waiting = true;
}

}  // namespace quillfen::overlay
