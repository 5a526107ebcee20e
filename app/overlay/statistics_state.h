// The statistics cells of a table whose players are the roster alone: a quiet
// placeholder while the numbers are on the way, the failure's text once they
// failed. The rest of the table (nicknames, tanks, platoons, the author's star)
// is drawn as always, so that nothing but these cells changes when the numbers
// arrive.
#pragma once

#include <string>

#include "app/overlay/team_table.h"

namespace quillfen::overlay {

inline constexpr char16_t kStatisticsPlaceholder[] = u"\u00B7\u00B7\u00B7";

// What the painter reserves for a statistics column while it shows placeholders:
// the width of a typical value, so that the columns keep their width when the
// numbers come.
inline constexpr char16_t kBattlesSample[] = u"00000";
inline constexpr char16_t kWinRateSample[] = u"00.00%";
inline constexpr char16_t kDamageSample[] = u"0000";

struct StatisticsState {
  bool pending = false;        // the numbers are on the way
  std::u16string failure;      // they failed, and why; wins over pending
};

// Placeholders in every player's and the averages' statistics cells while
// pending. After a failure the rows' cells are emptied, the averages go and
// table.statistics_failure holds the text that spans the statistics columns.
// Rows with remembered numbers (an age) keep them in both states.
void apply_statistics_state(WindowTable& table, const StatisticsState& state);

}  // namespace quillfen::overlay
