/*
 * Pins the edges of the statistics test: a zero counts as a number, while quoted digits, null, an
 * empty array, a root object and text cut off mid-array do not.
 */
#include "app/monitor/players_statistics.h"

#include <gtest/gtest.h>

namespace quillfen::monitor {
namespace {

TEST(PlayersStatistics, AnyNumberOfTheThreeCounts) {
  EXPECT_TRUE(players_have_statistics(R"([{"nickname":"a"},{"win_rate":51.5}])"));
  EXPECT_TRUE(players_have_statistics(R"([{"battles":0}])"));
  EXPECT_FALSE(players_have_statistics(R"([{"battles":"12","avg_damage":null}])"));
  EXPECT_FALSE(players_have_statistics(R"([])"));
  EXPECT_FALSE(players_have_statistics(R"({"battles":1})"));
  EXPECT_FALSE(players_have_statistics("[{\"battles\":1"));
}

}  // namespace
}  // namespace quillfen::monitor
