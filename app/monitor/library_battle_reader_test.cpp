// The history indexes the game's own archives through the library's reader:
// ../shared/real/recordings, 27 archives of which 25 hold the end-of-battle record.
#include "app/monitor/library_battle_reader.h"

#include <gtest/gtest.h>

#include "app/history/history_store.h"
#include "test_support/fixture_paths.h"
#include "test_support/temp_dir.h"

namespace quillfen::monitor {
namespace {

namespace fs = std::filesystem;

// Runs the indexer over the real archives twice: the first pass must open and store each one, the
// second must find nothing to do. In between, each archive is read again directly, to compare its
// result with its file name and look its battle up in the store.
TEST(LibraryBattleReader, IndexesEveryRealArchiveOnceAndSkipsThemAfter) {
  const fs::path real = test::source_path("../shared/real/recordings");
  // Without the recordings the test is skipped, not failed.
  if (!fs::is_directory(real)) GTEST_SKIP() << real.string() << " is missing";
  test::TempDir dir;
  auto store = std::move(battle_history::HistoryStore::open(dir / "history.sqlite3", "2027-01-04").store);
  ASSERT_TRUE(store);
  int opened = 0;
  // The wrapper counts reads through a captured reference, so setting opened to 0 further down
  // also restarts the count for the second pass.
  battle_history::Indexer indexer(*store, [&](const fs::path& p) {
    ++opened;
    return read_battle_with_library(p);
  }, std::chrono::milliseconds(0));
  ASSERT_FALSE(indexer.plan(real));
  while (indexer.has_todo()) ASSERT_FALSE(indexer.step(8));
  EXPECT_EQ(opened, 27);
  std::int64_t battles = 0, players = 0, files = 0;
  ASSERT_FALSE(store->counts(battles, players, files));
  EXPECT_EQ(files, 27);
  // Archives without a result count too: all 27 become battles, though only 25 have an outcome.
  EXPECT_EQ(battles, 27);
  EXPECT_GT(players, 27 * 2);

  // With a result: every archive that holds its record.
  int with_result = 0;
  std::vector<battle_history::BattleSummary> all;
  std::unordered_map<std::string, battle_history::FileStamp> indexed;
  ASSERT_FALSE(store->indexed_files(indexed));
  for (const auto& entry : fs::directory_iterator(real)) {
    const std::variant<battle_history::Battle, std::string> b = read_battle_with_library(entry.path());
    ASSERT_TRUE(std::holds_alternative<battle_history::Battle>(b)) << entry.path().filename().string();
    const battle_history::Battle& battle = std::get<battle_history::Battle>(b);
    // The query starts at this battle's own start time, so the battle itself is enough to make the
    // answer non-empty.
    ASSERT_FALSE(store->author_battles_since(battle.author_account_id, battle.started_at, all));
    ASSERT_FALSE(all.empty());
    const bool no_results = entry.path().filename().string().find("_no_results") != std::string::npos;
    // Holds in both directions: an unknown result needs "_no_results" in the file name, and that
    // name needs an unknown result.
    EXPECT_EQ(battle.result == battle_history::Result::unknown, no_results) << entry.path().filename().string();
    with_result += battle.result != battle_history::Result::unknown;
  }
  EXPECT_EQ(with_result, 25);

  // An unchanged folder must leave the new plan empty, so the reader is not called at all.
  opened = 0;
  ASSERT_FALSE(indexer.plan(real));
  EXPECT_FALSE(indexer.has_todo());
  EXPECT_EQ(opened, 0);
}

TEST(LibraryBattleReader, AFileThatIsNoArchiveGivesTheLibrarysReason) {
  test::TempDir dir;
  // The file begins with the ZIP local header signature but has no entries, so its first bytes
  // alone must not pass it as an archive.
  test::write_file(dir / "x.wotbreplay", "PK\x03\x04 and nothing more");
  const auto b = read_battle_with_library(dir / "x.wotbreplay");
  ASSERT_TRUE(std::holds_alternative<std::string>(b));
  EXPECT_FALSE(std::get<std::string>(b).empty());
  // A file that does not exist comes back as a reason too, not as an exception.
  EXPECT_TRUE(std::holds_alternative<std::string>(read_battle_with_library(dir / "missing.wotbreplay")));
}

}  // namespace
}  // namespace quillfen::monitor
