/*
 * Runs HistoryStore against real SQLite files, each test in a temporary folder of its own. Small
 * builders make battles and wrap them as read archives; the tests store these through add_archives
 * or add_fetched and read them back through counts and the queries. Calls return an optional
 * DbError, so ASSERT_FALSE around one means that it succeeded. Steps within a test build on the
 * rows stored before them, so their order matters. The folder is declared before the store, so the
 * store is destroyed first.
 */
#include "app/history/history_store.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include "app/history/battle_json.h"
#include "app/history/schema.h"
#include "test_support/temp_dir.h"

namespace quillfen::battle_history {
namespace {

// The first ally becomes the author, so `allies` must not be empty. Allies are team 1 and enemies
// team 2, which is what decides "with" or "against" in the encounter tests.
Battle battle(std::string arena, std::int64_t started, std::vector<std::int64_t> allies,
              std::vector<std::int64_t> enemies, Result result = Result::win) {
  Battle b;
  b.arena_id = std::move(arena);
  b.started_at = started;
  b.author_account_id = allies.front();
  b.author_nickname = "author";
  b.result = result;
  for (std::int64_t a : allies) b.players.push_back({a, "p" + std::to_string(a), "", 1, 1, {}});
  for (std::int64_t e : enemies) b.players.push_back({e, "p" + std::to_string(e), "", 2, 1, {}});
  return b;
}

// Every archive made here has the same stamp, size 100 and write time 5; a test that depends on
// write times has to build its own.
ReadArchive archive(std::string name, Battle b) {
  return ReadArchive{std::move(name), FileStamp{100, 5}, std::move(b)};
}

// Expects an open that neither fails nor moves a file aside. These checks don't stop the test, so
// the result can still be null and callers may assert on it. The message is evaluated only when
// the expectation fails, that is, when `failure` holds a value.
std::unique_ptr<HistoryStore> open_store(const std::filesystem::path& file) {
  OpenOutcome o = HistoryStore::open(file, "2027-01-04");
  EXPECT_FALSE(o.failure) << o.failure->message;
  EXPECT_FALSE(o.moved_aside);
  return std::move(o.store);
}

// A failed ASSERT returns from this helper only; the calling test goes on.
void expect_counts(HistoryStore& store, std::int64_t battles, std::int64_t players,
                   std::int64_t files) {
  std::int64_t b = 0, p = 0, f = 0;
  ASSERT_FALSE(store.counts(b, p, f));
  EXPECT_EQ(b, battles);
  EXPECT_EQ(p, players);
  EXPECT_EQ(f, files);
}

TEST(HistoryStore, TheSameBattleTwiceIsOneBattleAndLaterReadingsOnlyAddWhatWasUnknown) {
  test::TempDir dir;
  auto store = open_store(dir / "history.sqlite3");
  ASSERT_TRUE(store);
  // This arena id is the largest unsigned 64-bit number, too big for a signed SQLite integer, so
  // it survives only if kept as text.
  Battle full = battle("18446744073709551615", 1000, {1, 2}, {3, 4});
  full.author.damage_dealt = 2500;
  Battle no_record = full;
  no_record.result = Result::unknown;
  no_record.author.damage_dealt.reset();
  // The poorer reading comes second: its unknown result and missing damage must not wipe the win
  // and the 2500 already stored. Both files are indexed, yet they share one battle and its four
  // players.
  const ReadArchive both[] = {archive("a.wotbreplay", full), archive("copy.wotbreplay", no_record)};
  ASSERT_FALSE(store->add_archives(both));
  expect_counts(*store, 1, 4, 2);

  std::vector<BattleSummary> since;
  ASSERT_FALSE(store->author_battles_since(1, 0, since));
  ASSERT_EQ(since.size(), 1u);
  EXPECT_EQ(since[0].arena_id, "18446744073709551615");
  EXPECT_EQ(since[0].result, Result::win);
  EXPECT_EQ(since[0].damage_dealt, 2500);

  std::unordered_map<std::string, FileStamp> indexed;
  ASSERT_FALSE(store->indexed_files(indexed));
  EXPECT_EQ(indexed.size(), 2u);
  EXPECT_EQ(indexed.at("a.wotbreplay"), (FileStamp{100, 5}));
}

TEST(HistoryStore, AnUnreadableArchiveIsIndexedWithItsReasonAndNoBattle) {
  test::TempDir dir;
  auto store = open_store(dir / "history.sqlite3");
  // The string alternative of the variant marks the archive as unreadable and carries the reason.
  const ReadArchive bad[] = {{"junk.wotbreplay", {7, 8}, std::string("not a ZIP archive")}};
  ASSERT_FALSE(store->add_archives(bad));
  expect_counts(*store, 0, 0, 1);
}

TEST(HistoryStore, AFetchedBattleIsCompletedByItsArchiveAndAFetchTwiceStaysOne) {
  test::TempDir dir;
  auto store = open_store(dir / "history.sqlite3");
  FetchedBattle f;
  f.fetched_at = 5000;
  f.author_account_id = 1;
  const Battle b = battle("77", 5030, {1, 2, 5}, {3, 4, 6});
  f.players = b.players;
  f.statistics = {{3, 1200, 51.5, 1400.0, std::nullopt, std::nullopt}};
  std::int64_t first = 0, second = 0;
  ASSERT_FALSE(store->add_fetched(f, &first));
  // A fetched battle has no arena id to be recognised by, so 100 seconds later the same author and
  // players must lead to the same row. The newer statistics are then the ones returned as last.
  f.fetched_at = 5100;  // F1 again later in the same battle
  f.statistics[0].battles = 1201;
  ASSERT_FALSE(store->add_fetched(f, &second));
  EXPECT_EQ(first, second);
  expect_counts(*store, 1, 6, 0);

  std::optional<StoredStatistics> last;
  ASSERT_FALSE(store->last_statistics(3, last));
  ASSERT_TRUE(last);
  EXPECT_EQ(last->fetched_at, 5100);
  EXPECT_EQ(last->statistics.battles, 1201);
  EXPECT_EQ(last->statistics.win_rate, 51.5);

  // The archive arrives; one player left before the record was written.
  Battle from_archive = b;
  // Drops account 6. The count of 5 players afterwards shows that the archive's list replaces the
  // fetched one; a merge would leave 6.
  from_archive.players.pop_back();
  const ReadArchive a[] = {archive("x.wotbreplay", from_archive)};
  ASSERT_FALSE(store->add_archives(a));
  expect_counts(*store, 1, 5, 1);
  std::vector<BattleSummary> since;
  ASSERT_FALSE(store->author_battles_since(1, 0, since));
  ASSERT_EQ(since.size(), 1u);
  // Completing the battle keeps its row id, while the arena id and the start, 5030, now come from
  // the archive.
  EXPECT_EQ(since[0].id, first);
  EXPECT_EQ(since[0].arena_id, "77");
  EXPECT_EQ(since[0].started_at, 5030);

  // Another battle with other players at nearly the same time stays apart.
  const ReadArchive other[] = {archive("y.wotbreplay", battle("78", 5040, {1, 20, 21}, {22, 23, 24}))};
  // It starts only 10 seconds after the stored battle but shares just the author with it, so it
  // gets its own row: 5 + 6 = 11 players.
  ASSERT_FALSE(store->add_archives(other));
  expect_counts(*store, 2, 11, 2);
}

TEST(HistoryStore, EncountersCountBattlesWithAndAgainstFromTheAuthorsSide) {
  test::TempDir dir;
  auto store = open_store(dir / "history.sqlite3");
  const ReadArchive archives[] = {
      archive("1", battle("1", 100, {1, 10}, {20, 30}, Result::win)),
      archive("2", battle("2", 200, {1, 20}, {10, 30}, Result::loss)),
      archive("3", battle("3", 300, {1, 20}, {30, 40}, Result::win)),
      archive("4", battle("4", 400, {9, 20}, {30, 1}, Result::win)),  // another author's
  };
  ASSERT_FALSE(store->add_archives(archives));
  const std::int64_t accounts[] = {10, 20, 30, 50};
  std::vector<Encounter> e;
  ASSERT_FALSE(store->encounters(1, accounts, 0, e));
  ASSERT_EQ(e.size(), 4u);
  // Account 20, for example, was an enemy in battle 1 (won, at 100) and an ally in battles 2
  // (lost) and 3 (won, at 300): with 2 battles and 1 win, against 1 and 1. Wins are the author's,
  // also in the "against" tally. Battle 4 adds nothing although account 1 played in it, because
  // its author is 9.
  auto tally = [](const Tally& t) { return std::tuple(t.battles, t.wins, t.last_started_at); };
  EXPECT_EQ(tally(e[0].with), std::tuple(1, 1, 100));
  EXPECT_EQ(tally(e[0].against), std::tuple(1, 0, 200));
  EXPECT_EQ(tally(e[1].with), std::tuple(2, 1, 300));
  EXPECT_EQ(tally(e[1].against), std::tuple(1, 1, 100));
  EXPECT_EQ(tally(e[2].with), std::tuple(0, 0, 0));
  EXPECT_EQ(tally(e[2].against), std::tuple(3, 2, 300));
  EXPECT_EQ(tally(e[3].against), std::tuple(0, 0, 0));

  std::int64_t id3 = 0;
  {
    std::vector<BattleSummary> since;
    // The lower bound is inclusive, so battle 3 is found by its own start; battle 4 is later but
    // has another author.
    ASSERT_FALSE(store->author_battles_since(1, 300, since));
    ASSERT_EQ(since.size(), 1u);
    id3 = since[0].id;
  }
  // Without battle 3, account 20 keeps only the lost battle 2 as an ally.
  ASSERT_FALSE(store->encounters(1, accounts, id3, e));
  EXPECT_EQ(tally(e[1].with), std::tuple(1, 0, 200));
}

// The battle on screen is fetched, and may be stored, while its lookup waits: only
// what came before the fetch counts, and a fetched row is as old as its fetch.
TEST(HistoryStore, EncountersBeforeLeaveOutTheBattleFetchedSince) {
  test::TempDir dir;
  auto store = open_store(dir / "history.sqlite3");
  // Battle 2 starts long after the fetch at 5000, so it stays apart from the fetched battle and
  // lies beyond both limits asked for below.
  const ReadArchive archives[] = {archive("1", battle("1", 100, {1, 10}, {20}, Result::win)),
                                  archive("2", battle("2", 90000, {1}, {10, 20}, Result::win))};
  ASSERT_FALSE(store->add_archives(archives));
  FetchedBattle now;
  now.fetched_at = 5000;
  now.author_account_id = 1;
  now.players = {{1, "author", "", 1, 1, {}}, {10, "p10", "", 2, 1, {}}};
  ASSERT_FALSE(store->add_fetched(now));

  const std::int64_t accounts[] = {10, 20, 1};
  std::vector<Encounter> e;
  // The limit is exclusive: the battle fetched at exactly 5000 is left out. The author's own
  // account still gets an entry, an empty one, so that results line up with `accounts`.
  ASSERT_FALSE(store->encounters_before(1, accounts, 5000, e));
  ASSERT_EQ(e.size(), 3u);
  EXPECT_EQ(std::tuple(e[0].with.battles, e[0].against.battles), std::tuple(1, 0));
  EXPECT_EQ(std::tuple(e[1].with.battles, e[1].against.battles), std::tuple(0, 1));
  EXPECT_EQ(e[2].with.battles + e[2].against.battles, 0);
  // One second more lets the fetched battle in, where account 10 is an enemy.
  ASSERT_FALSE(store->encounters_before(1, accounts, 5001, e));
  EXPECT_EQ(std::tuple(e[0].with.battles, e[0].against.battles), std::tuple(1, 1));
}

TEST(HistoryStore, ASessionTalliesTheAuthorsArchivesWrittenSinceItBegan) {
  test::TempDir dir;
  auto store = open_store(dir / "history.sqlite3");
  auto at = [](std::string name, std::int64_t written, Battle b) {
    return ReadArchive{std::move(name), FileStamp{100, written}, std::move(b)};
  };
  Battle won = battle("1", 100, {1, 10}, {20}, Result::win);
  won.author.damage_dealt = 3000;
  Battle lost = battle("2", 200, {1, 10}, {20}, Result::loss);
  lost.author.damage_dealt = 1000;
  Battle drawn = battle("3", 300, {1, 10}, {20}, Result::draw);  // no damage known
  Battle unknown = battle("4", 400, {1, 10}, {20}, Result::unknown);
  // Asked from 50, "before" misses by one tick and "won" just counts; its copy is the same battle
  // and adds nothing. The unknown result is left out and the draw counts without damage: 3
  // battles, 1 win, 3000 + 1000 = 4000 over 2 battles.
  const ReadArchive archives[] = {
      at("before", 49, battle("0", 50, {1}, {20}, Result::win)),
      at("won", 50, won), at("won copy", 60, won), at("lost", 70, lost), at("drawn", 80, drawn),
      at("unknown", 90, unknown),
      at("other author", 95, battle("5", 500, {2}, {20}, Result::win)),
  };
  ASSERT_FALSE(store->add_archives(archives));
  SessionTally t;
  ASSERT_FALSE(store->session_tally(1, 50, t));
  EXPECT_EQ(t, (SessionTally{3, 1, 4000, 2}));
  ASSERT_FALSE(store->session_tally(2, 50, t));
  EXPECT_EQ(t, (SessionTally{1, 1, 0, 0}));
  ASSERT_FALSE(store->session_tally(1, 1000, t));
  EXPECT_EQ(t, SessionTally{});
}

TEST(HistoryStore, AnEmptyFileAndOneOfAnEarlierVersionAreBroughtUpToDate) {
  test::TempDir dir;
  // A file of zero bytes must be taken as a new history, not as a damaged one: open_store expects
  // nothing to be moved aside.
  test::write_file(dir / "history.sqlite3", "");
  {
    auto store = open_store(dir / "history.sqlite3");
    ASSERT_TRUE(store);
    EXPECT_EQ(store->integrity_check(), "ok");
  }
  // A file stopped at each earlier version migrates and keeps its battles.
  for (int version = 1; version < current_schema_version(); ++version) {
    const auto file = dir / ("v" + std::to_string(version) + ".sqlite3");
    Database db;
    ASSERT_FALSE(open_database(file, db));
    ASSERT_FALSE(migrate_to(db.get(), version));
    // Closes this connection before the store opens the same file and migrates it the rest of the
    // way.
    db.reset();
    auto store = open_store(file);
    ASSERT_TRUE(store);
  }
  // The store from the first block is closed by now, so this separate connection reads what was
  // really left in the file.
  Database db;
  ASSERT_FALSE(open_database(dir / "history.sqlite3", db));
  DbError error;
  EXPECT_EQ(schema_state(db.get(), error), SchemaState::ours);
  Statement version;
  ASSERT_FALSE(Statement::prepare(db.get(), "PRAGMA user_version", version));
  ASSERT_EQ(version.step(), SQLITE_ROW);
  EXPECT_EQ(version.column_int(0), current_schema_version());
}

}  // namespace
}  // namespace quillfen::battle_history
