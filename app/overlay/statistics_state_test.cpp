#include "app/overlay/statistics_state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace quillfen::overlay {
namespace {

// One team of the roster (author, a platoon of two, a tank the list knows), first
// without statistics and then with them.
std::vector<OverlayPlayer> roster() {
  std::vector<OverlayPlayer> players(4);
  const char* nicks[] = {"Author", "Mate_A", "Mate_B", "Lone"};
  const char* tanks[] = {"T-62A", "IS-7", "IS-7", "Leo"};
  for (std::size_t i = 0; i < players.size(); ++i) {
    players[i].account_id = static_cast<std::uint32_t>(100 + i);
    players[i].nickname = nicks[i];
    players[i].tank_short = tanks[i];
    players[i].tank_level = 10 - static_cast<int>(i % 2);
    players[i].tank_class = "heavyTank";
    players[i].team_number = 1;
  }
  players[0].is_author = true;
  players[1].platoon_id = players[2].platoon_id = 7;
  players[1].platoon_mate_ids = {102};
  players[2].platoon_mate_ids = {101};
  return players;
}

std::vector<OverlayPlayer> with_statistics(std::vector<OverlayPlayer> players) {
  std::uint32_t battles = 3000;
  for (OverlayPlayer& p : players) {
    p.battles = battles += 7000;
    p.win_rate = 40.0f + static_cast<float>(battles % 30);
    p.avg_damage = 900.0f + static_cast<float>(battles % 2000);
  }
  return players;
}

WindowTable table_of(const std::vector<OverlayPlayer>& players, const StatisticsState& state) {
  WindowTable table = build_window_table(players, kAlliesTeam, config::kDefaultSortMode,
                                         DisplayFields{}, TextContext{}, 0);
  apply_statistics_state(table, state);
  return table;
}

// When the numbers arrive, only the statistics cells change: the rows keep their
// order, nicknames, tanks, colours and platoon numbers, so the table fills in
// where it stands.
TEST(StatisticsState, PlaceholdersGiveWayToTheNumbersAndNothingElseMoves) {
  const WindowTable waiting = table_of(roster(), {true, u""});
  const WindowTable filled = table_of(with_statistics(roster()), {});
  ASSERT_EQ(waiting.rows.size(), 4u);
  ASSERT_EQ(filled.rows.size(), 4u);
  EXPECT_TRUE(waiting.statistics_waiting);
  EXPECT_FALSE(filled.statistics_waiting);
  for (std::size_t i = 0; i < waiting.rows.size(); ++i) {
    const TableRow& w = waiting.rows[i];
    const TableRow& f = filled.rows[i];
    EXPECT_EQ(w.nick, f.nick) << i;
    EXPECT_EQ(w.tank, f.tank) << i;
    EXPECT_EQ(w.nick_colour, f.nick_colour) << i;
    EXPECT_EQ(w.platoon_number, f.platoon_number) << i;
    for (const auto& [text, colour] : {std::pair{w.battles, w.battles_colour},
                                       std::pair{w.win_rate, w.win_rate_colour},
                                       std::pair{w.avg_damage, w.avg_damage_colour}}) {
      EXPECT_EQ(text, kStatisticsPlaceholder) << i;
      EXPECT_EQ(colour, palette::statistics_placeholder) << i;
    }
    EXPECT_NE(f.battles, kStatisticsPlaceholder) << i;
  }
  // The platoon of two shows its icon while the numbers are on the way.
  for (std::size_t i = 0; i < waiting.rows.size(); ++i) {
    const std::u16string& nick = waiting.rows[i].nick;
    EXPECT_EQ(waiting.rows[i].platoon_number, nick == u"Mate_A" || nick == u"Mate_B" ? 1 : 0)
        << i;
  }
  // The author keeps the star before the nickname.
  EXPECT_TRUE(std::any_of(waiting.rows.begin(), waiting.rows.end(), [](const TableRow& row) {
    return row.nick.size() > 6 && row.nick.ends_with(u"Author");
  }));
  EXPECT_EQ(waiting.averages.win_rate, kStatisticsPlaceholder);
  EXPECT_TRUE(waiting.show_averages);
}

// A failure wins over pending: the cells are empty for the failure text drawn
// across them, and averages of nothing are not shown.
TEST(StatisticsState, AFailureReplacesThePlaceholdersAndTheRosterStays) {
  const WindowTable failed = table_of(roster(), {true, u"API unreachable"});
  ASSERT_EQ(failed.rows.size(), 4u);
  EXPECT_EQ(failed.statistics_failure, u"API unreachable");
  EXPECT_FALSE(failed.statistics_waiting);
  EXPECT_FALSE(failed.show_averages);
  const WindowTable plain = table_of(roster(), {});
  for (std::size_t i = 0; i < failed.rows.size(); ++i) {
    const TableRow& row = failed.rows[i];
    EXPECT_EQ(row.nick, plain.rows[i].nick) << i;
    EXPECT_EQ(row.tank, plain.rows[i].tank) << i;
    EXPECT_TRUE(row.battles.empty() && row.win_rate.empty() && row.avg_damage.empty()) << i;
  }
  EXPECT_NE(failed, table_of(roster(), {true, u""}));
}

// Players the history knows keep their remembered numbers in both states; the
// others wait, or give way to the failure text.
TEST(StatisticsState, RememberedRowsKeepTheirNumbers) {
  std::vector<OverlayPlayer> players = roster();
  players[3].remembered = RememberedStatistics{12000u, 51.0f, 1700.0f, 0};
  for (const StatisticsState& state : {StatisticsState{true, u""}, StatisticsState{false, u"Down"}}) {
    const WindowTable table = table_of(players, state);
    ASSERT_EQ(table.rows.size(), 4u);
    for (const TableRow& row : table.rows) {
      if (row.nick == u"Lone") {
        EXPECT_EQ(row.battles, u"12000");
        EXPECT_EQ(row.win_rate_colour, dimmed(palette::green));
        EXPECT_FALSE(row.age.empty());
      } else {
        EXPECT_EQ(row.battles, state.pending ? kStatisticsPlaceholder : u"") << state.pending;
      }
    }
  }
}

}  // namespace
}  // namespace quillfen::overlay
