// Rows for the layout tests: a player with every statistic of one width, and a
// table of such rows without the averages.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "app/overlay/team_table.h"

namespace quillfen::overlay::testing_rows {

inline TableRow row(std::u16string nick, std::u16string tank = u"T-34") {
  TableRow r;
  r.nick = std::move(nick);
  r.tank = tank;
  r.tank_measure = tank;
  r.battles = u"1234";
  r.win_rate = u"55.55%";
  r.avg_damage = u"1500";
  return r;
}

inline WindowTable table_of(std::vector<TableRow> rows) {
  WindowTable table;
  table.rows = std::move(rows);
  table.show_averages = false;
  return table;
}

}  // namespace quillfen::overlay::testing_rows
