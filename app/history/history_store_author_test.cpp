// The history page's reads: whose history it is, and that account's battles.
#include "app/history/history_store.h"

#include <gtest/gtest.h>

#include "test_support/temp_dir.h"

namespace quillfen::battle_history {
namespace {

// Every field follows from the arguments, so a row read back can be checked from its start alone:
// a start of 300 gives map "map300" and damage 300. The author is players[0] on team 1, which is
// the row the clan tag is later read from.
Battle authored(std::string arena, std::int64_t author, std::int64_t started, Result result) {
  Battle b;
  b.arena_id = std::move(arena);
  b.author_account_id = author;
  b.author_nickname = "n" + std::to_string(author);
  b.started_at = started;
  b.result = result;
  b.map = "map" + std::to_string(started);
  b.tank_id = 7;
  b.author.damage_dealt = started;
  b.players.push_back({author, b.author_nickname, "T" + std::to_string(author), 1, 7, {}});
  b.players.push_back({99, "other", "", 2, 8, {}});
  return b;
}

TEST(HistoryStoreAuthor, TheLatestBattlesAuthorAndEveryBattleOfTheirsInStartOrder) {
  test::TempDir dir;
  auto store = std::move(HistoryStore::open(dir / "history.sqlite3", "2027-01-04").store);
  ASSERT_TRUE(store);
  std::optional<HistoryAuthor> author;
  // ASSERT_FALSE on a returned DbError means the call succeeded: an empty history is no failure,
  // just no author.
  ASSERT_FALSE(store->history_author(author));
  EXPECT_FALSE(author);

  // Account 1 has more battles; account 2 played last.
  Battle unknown = authored("5", 1, 400, Result::unknown);
  unknown.author.damage_dealt.reset();
  unknown.author.survived = true;
  // Neither the list nor the write ticks follow the start times, so start order can come only from
  // the query.
  const ReadArchive archives[] = {
      {"a", {1, 1}, authored("3", 1, 300, Result::loss)},
      {"b", {1, 2}, authored("1", 1, 100, Result::win)},
      {"c", {1, 3}, unknown},
      {"d", {1, 4}, authored("4", 2, 900, Result::draw)},
      {"e", {1, 5}, authored("2", 1, 200, Result::draw)},
  };
  ASSERT_FALSE(store->add_archives(archives));

  // Four battles beat one, although account 2's battle at 900 is later than account 1's last at
  // 400.
  ASSERT_FALSE(store->history_author(author));
  ASSERT_TRUE(author);
  EXPECT_EQ(author->account_id, 1);
  EXPECT_EQ(author->nickname, "n1");
  EXPECT_EQ(author->clan_tag, "T1");

  std::vector<AuthorBattle> battles;
  // The session: archives written at tick 3 or later (c and e of account 1).
  ASSERT_FALSE(store->all_author_battles(1, 3, battles));
  ASSERT_EQ(battles.size(), 4u);
  const Result results[] = {Result::win, Result::draw, Result::loss, Result::unknown};
  const bool in_session[] = {false, true, false, true};
  // By start, 100, 200, 300 and 400 have the write ticks 2, 5, 1 and 3, so with a session from
  // tick 3 the second and fourth are in it.
  for (std::size_t i = 0; i < battles.size(); ++i) {
    EXPECT_EQ(battles[i].in_session, in_session[i]) << i;
    EXPECT_EQ(battles[i].started_at, 100 * static_cast<std::int64_t>(i + 1)) << i;
    EXPECT_EQ(battles[i].result, results[i]) << i;
    EXPECT_EQ(battles[i].map, "map" + std::to_string(battles[i].started_at)) << i;
    EXPECT_EQ(battles[i].tank_id, 7) << i;
  }
  EXPECT_EQ(battles[0].damage_dealt, 100);
  EXPECT_FALSE(battles[3].damage_dealt);
  EXPECT_EQ(battles[3].survived, true);
  EXPECT_FALSE(battles[0].survived);

  // Without a session the bound tick is the largest 64-bit value, which none of these stamps
  // reaches.
  ASSERT_FALSE(store->all_author_battles(1, std::nullopt, battles));
  for (const AuthorBattle& b : battles) EXPECT_FALSE(b.in_session) << "no session, none is its";
  ASSERT_FALSE(store->all_author_battles(2, std::nullopt, battles));
  ASSERT_EQ(battles.size(), 1u);
  EXPECT_EQ(battles[0].result, Result::draw);

  // As many battles: the account that played last. Named as in its latest battle.
  Battle renamed = authored("8", 2, 1000, Result::win);
  // The nickname is read from the battle row and the clan tag from the author's player row, so the
  // latest battle changes both places.
  renamed.author_nickname = "renamed";
  renamed.players[0].nickname = "renamed";
  renamed.players[0].clan_tag.clear();
  // Account 2 now has battles at 900, 950, 960 and 1000: four, level with account 1, so the later
  // last start (1000 against 400) decides.
  const ReadArchive more[] = {{"f", {1, 6}, authored("6", 2, 950, Result::win)},
                              {"g", {1, 7}, authored("7", 2, 960, Result::loss)},
                              {"h", {1, 8}, renamed}};
  ASSERT_FALSE(store->add_archives(more));
  ASSERT_FALSE(store->history_author(author));
  ASSERT_TRUE(author);
  EXPECT_EQ(author->account_id, 2);
  EXPECT_EQ(author->nickname, "renamed");
  EXPECT_EQ(author->clan_tag, "");
}

}  // namespace
}  // namespace quillfen::battle_history
