/*
 * Checks the players file reader on inline JSON: field conversion, rejected roots, refusal of a
 * blocked author and saturation of huge numbers. Each test passes text and a predicate to
 * parse_players_text and looks only at the returned result, so the tests share nothing but the
 * constant predicate and can run in any order.
 */
#include "app/overlay/players_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace quillfen::overlay {
namespace {

// Refuses no id, so the tests using it fail or pass on the text alone.
const BlockedAuthor kNobodyBlocked = [](std::uint32_t) { return false; };

// The first object has well-typed members apart from two platoon mates; the second mostly has
// wrong types, which must leave fields empty without losing the player.
TEST(PlayersFile, ReadsEveryFieldAndSkipsWrongTypes) {
  const PlayersParse parsed = parse_players_text(R"([
    {"account_id": 42.9, "nickname": "Tanker", "clan_tag": "WG", "team_number": 1,
     "battles": 12345, "win_rate": 55.55, "avg_damage": 1500.5, "tank_level": 10,
     "tank_short": "IS-7", "tank_class": "heavyTank", "is_author": true,
     "platoon_id": 7, "platoon_mate_ids": [1, "x", 2.7, null], "gunmarks": 3,
     "is_test_tank": true, "is_tester": true, "tank_battles": 120, "tank_win_rate": 55.833332,
     "statistics_failed": true},
    {"nickname": 12345.9, "team_number": "2", "battles": -3, "is_author": 1,
     "tank_battles": "120", "tank_win_rate": null,
     "win_rate": null, "platoon_mate_ids": {}},
    17, "text", [], null
  ])",
                                                 kNobodyBlocked);
  ASSERT_TRUE(parsed.ok);
  // Six elements went in; the number, string, array and null are skipped without failing the
  // parse.
  ASSERT_EQ(parsed.players.size(), 2u);
  const OverlayPlayer& a = parsed.players[0];
  EXPECT_EQ(a.account_id, 42u);
  EXPECT_EQ(a.nickname, "Tanker");
  EXPECT_EQ(a.clan_tag, "WG");
  EXPECT_EQ(a.team_number, 1);
  EXPECT_EQ(a.battles, 12345u);
  EXPECT_FLOAT_EQ(*a.win_rate, 55.55f);
  EXPECT_FLOAT_EQ(*a.avg_damage, 1500.5f);
  EXPECT_EQ(a.tank_level, 10);
  EXPECT_EQ(a.tank_short, "IS-7");
  EXPECT_EQ(a.tank_class, "heavyTank");
  EXPECT_TRUE(a.is_author);
  EXPECT_EQ(a.platoon_id, 7);
  // "x" and null are dropped and 2.7 is truncated to 2.
  EXPECT_EQ(a.platoon_mate_ids, (std::vector<std::int32_t>{1, 2}));
  EXPECT_TRUE(a.in_platoon());
  EXPECT_EQ(a.gunmarks, 3);
  EXPECT_TRUE(a.is_test_tank && a.is_tester && a.statistics_failed);
  EXPECT_EQ(a.tank_battles, 120u);
  EXPECT_FLOAT_EQ(*a.tank_win_rate, 55.833332f);

  const OverlayPlayer& b = parsed.players[1];
  EXPECT_EQ(b.nickname, "12345");
  EXPECT_FALSE(b.team_number);
  EXPECT_EQ(b.battles, 0u);  // negative counts saturate at zero
  // The number 1 is not a JSON boolean, so the flag falls back to false.
  EXPECT_FALSE(b.is_author);
  EXPECT_FALSE(b.win_rate);
  EXPECT_FALSE(b.clan_tag);
  EXPECT_FALSE(b.in_platoon());
  EXPECT_FALSE(b.tank_battles || b.tank_win_rate);
  EXPECT_FALSE(b.statistics_failed);
}

TEST(PlayersFile, FailsOnTextThatIsNotAnArray) {
  for (const char* text : {"", "{}", "\"[]\"", "[1,", "nope"}) {
    EXPECT_FALSE(parse_players_text(text, kNobodyBlocked).ok) << text;
  }
  // Leading space and text after the closing bracket are both tolerated, and an empty array counts
  // as success.
  const PlayersParse empty = parse_players_text(" [] trailing", kNobodyBlocked);
  EXPECT_TRUE(empty.ok);
  EXPECT_TRUE(empty.players.empty());
}

// The author stands second, so the first player has already been collected when the refusal comes
// and must be cleared.
TEST(PlayersFile, BlockedAuthorDropsEveryPlayer) {
  const BlockedAuthor blocked = [](std::uint32_t id) { return id == 99; };
  const char* text = R"([{"nickname":"before","team_number":1},
                         {"account_id":99,"is_author":true,"nickname":"me"},
                         {"nickname":"after"}])";
  const PlayersParse parsed = parse_players_text(text, blocked);
  EXPECT_FALSE(parsed.ok);
  EXPECT_TRUE(parsed.players.empty());
  // The same account as a plain player, or an author with id 0, is not refused.
  EXPECT_TRUE(parse_players_text(R"([{"account_id":99}])", blocked).ok);
  // This predicate blocks every id, so success shows that it is not consulted for id 0.
  EXPECT_TRUE(parse_players_text(R"([{"account_id":0,"is_author":true}])",
                                 [](std::uint32_t) { return true; })
                  .ok);
}

// The win rate is a 61-digit number, near 1e61 and far beyond float's maximum of about 3.4e38.
TEST(PlayersFile, HugeNumbersSaturate) {
  const PlayersParse parsed = parse_players_text(
      "[{\"battles\": 99999999999999, \"team_number\": -99999999999, \"win_rate\": "
      "9" + std::string(60, '9') + "}]",
      kNobodyBlocked);
  ASSERT_TRUE(parsed.ok);
  EXPECT_EQ(parsed.players[0].battles, 4294967295u);
  // Written as a subtraction because 2147483648 does not fit in an int, so negating it would not
  // give an int constant.
  EXPECT_EQ(parsed.players[0].team_number, -2147483647 - 1);
  EXPECT_TRUE(std::isfinite(*parsed.players[0].win_rate));
}

}  // namespace
}  // namespace quillfen::overlay
