/*
 * Checks the statistics test and the author mark on small JSON texts, reading marked output back
 * through the parser instead of comparing its layout.
 */
#include "app/monitor/players_annotation.h"

#include <gtest/gtest.h>

#include "app/minjson/minjson.h"

namespace quillfen::monitor {
namespace {

// Also false when the text does not parse, so a false result means something only beside a true
// one for the same text.
bool author_flag(const std::string& text, std::size_t index) {
  const auto root = minjson::parse(text);
  return root && root->as_array().at(index).find_bool("is_author") == true;
}

TEST(PlayersStatistics, AnyNumberOfTheThreeCounts) {
  EXPECT_TRUE(players_have_statistics(R"([{"nickname":"a"},{"win_rate":51.5}])"));
  EXPECT_TRUE(players_have_statistics(R"([{"battles":0}])"));
  // A number in quotes and a null are not numbers.
  EXPECT_FALSE(players_have_statistics(R"([{"battles":"12","avg_damage":null}])"));
  EXPECT_FALSE(players_have_statistics(R"([])"));
  EXPECT_FALSE(players_have_statistics(R"({"battles":1})"));
  EXPECT_FALSE(players_have_statistics("[{\"battles\":1"));
}

TEST(AuthorMark, FirstPlayerWithTheSameLettersAndDigitsIsMarked) {
  const std::string players =
      R"([{"nickname":"Other"},{"nickname":"tank_ACE"},{"nickname":"TankAce"}])";
  // "Tank_Ace", "tank_ACE" and "TankAce" all normalize to "tankace"; the first match, index 1,
  // ends the search.
  const auto marked = mark_author(players, "Tank_Ace");
  ASSERT_TRUE(marked.has_value());
  EXPECT_FALSE(author_flag(*marked, 0));
  EXPECT_TRUE(author_flag(*marked, 1));
  EXPECT_FALSE(author_flag(*marked, 2));
}

TEST(AuthorMark, FileIsLeftAloneWhenMarkedAlreadyOrNoMatch) {
  // "b" would match the second player, but the mark on the first one wins.
  EXPECT_FALSE(mark_author(R"([{"nickname":"a","is_author":true},{"nickname":"b"}])", "b"));
  EXPECT_FALSE(mark_author(R"([{"nickname":"a"}])", "b"));
  EXPECT_FALSE(mark_author(R"({"nickname":"b"})", "b"));
  EXPECT_FALSE(mark_author(R"([{"nickname":"b")", "b"));
}

TEST(AuthorMark, ANickWithoutLettersOrDigitsMatchesTheFirstSuchPlayer) {
  // "Танк" and "__" both normalize to an empty string, which equals the wanted one; "abc" does
  // not.
  const auto marked = mark_author(R"([{"nickname":"abc"},{"nickname":"Танк"},{"nickname":"__"}])", "__");
  ASSERT_TRUE(marked.has_value());
  EXPECT_TRUE(author_flag(*marked, 1));
  EXPECT_FALSE(author_flag(*marked, 2));
}

}  // namespace
}  // namespace quillfen::monitor
