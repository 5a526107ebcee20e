// What the overlay is handed when numbers are remembered: the roster with the last
// hour's numbers at once, the history's answer after a failure for the players
// still without, and a players file's own numbers over anything remembered.
#include "app/monitor/overlay_presenter.h"

#include <gtest/gtest.h>

#include <vector>

#include "app/i18n/localization.h"

namespace quillfen::monitor {
namespace {

std::vector<overlay::OverlayPlayer> roster_of(std::initializer_list<std::uint32_t> accounts) {
  std::vector<overlay::OverlayPlayer> players;
  for (std::uint32_t id : accounts) {
    overlay::OverlayPlayer p;
    p.account_id = id;
    p.team_number = 1;
    players.push_back(p);
  }
  return players;
}

std::optional<std::int64_t> remembered_at(const overlay::OverlaySnapshot& s, std::uint32_t id) {
  for (const overlay::OverlayPlayer& p : s.players) {
    if (p.account_id == id && p.remembered) return p.remembered->fetched_at;
  }
  return std::nullopt;
}

TEST(OverlayPresenter, RosterTakesTheLastHoursNumbers) {
  constexpr std::int64_t now = 100'000;
  std::vector<overlay::OverlayPlayer> kept = roster_of({1, 2, 3});
  kept[0].battles = 10u;
  kept[1].battles = 20u;
  kept[2].statistics_failed = true;  // the API knew no such account: nothing to remember
  RecentStatistics recent;
  recent.remember(kept, now - 3600);
  recent.remember(RecalledStatistics{{4u, overlay::RememberedStatistics{5u, {}, {}, now - 3601}}});

  OverlayPresenter presenter;
  const overlay::OverlaySnapshot shown = presenter.roster(roster_of({1, 2, 3, 4, 5}), recent, now);
  EXPECT_TRUE(shown.statistics_pending);
  EXPECT_EQ(remembered_at(shown, 1), now - 3600);
  EXPECT_EQ(remembered_at(shown, 2), now - 3600);
  for (std::uint32_t id : {3u, 4u, 5u}) EXPECT_FALSE(remembered_at(shown, id)) << id;
  EXPECT_EQ(presenter.without_statistics(), (std::vector<std::uint32_t>{1, 2, 3, 4, 5}));
}

TEST(OverlayPresenter, AfterAFailureTheHistorysAnswerFillsTheRest) {
  i18n::load_language(0);  // the failure's text
  OverlayPresenter presenter;
  RecentStatistics recent;
  std::vector<overlay::OverlayPlayer> kept = roster_of({1});
  kept[0].battles = 10u;
  recent.remember(kept, 900);
  (void)presenter.roster(roster_of({1, 2, 3}), recent, 1000);
  const overlay::OverlaySnapshot failed = presenter.statistics_failure(5);
  EXPECT_FALSE(failed.statistics_failure.empty());
  EXPECT_EQ(remembered_at(failed, 1), 900);

  const RecalledStatistics answer{{1u, overlay::RememberedStatistics{9u, {}, {}, 500}},
                                  {2u, overlay::RememberedStatistics{7u, {}, {}, 800}}};
  const overlay::OverlaySnapshot shown = presenter.recalled(answer);
  EXPECT_EQ(remembered_at(shown, 1), 900);  // the newer of the two stays
  EXPECT_EQ(remembered_at(shown, 2), 800);
  EXPECT_FALSE(remembered_at(shown, 3));
  EXPECT_EQ(shown.statistics_failure, failed.statistics_failure);
}

}  // namespace
}  // namespace quillfen::monitor
