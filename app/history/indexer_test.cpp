/*
 * Runs the indexer on real files in a temporary folder, with a real store behind it. The fixture
 * wraps the reader so that every file handed to it is noted in `opened`, which lets the tests tell
 * a skipped file from one read again. Results are checked through that list and the store's own
 * counts.
 */
#include "app/history/indexer.h"

#include <gtest/gtest.h>

#include "app/history/history_test_files.h"
#include "test_support/temp_dir.h"

namespace quillfen::battle_history {
namespace {

using namespace std::chrono_literals;

// Member order matters: `replays` is built from `dir`, and `store` is destroyed before the folder
// that holds its database.
struct IndexerFixture : ::testing::Test {
  test::TempDir dir;
  std::filesystem::path replays = dir / "replays";
  std::unique_ptr<HistoryStore> store;
  std::vector<std::string> opened;

  void SetUp() override {
    std::filesystem::create_directory(replays);
    store = std::move(HistoryStore::open(dir / "history.sqlite3", "2027-01-04").store);
    ASSERT_TRUE(store);
  }
  Indexer indexer(BattleReader inner = test_files::read_json_archive) {
    return Indexer(*store, [this, inner](const std::filesystem::path& p) {
      // Noted before the read, so an archive the reader rejects counts as opened too.
      opened.push_back(p.filename().string());
      return inner(p);
    }, 3s);  // above the Windows C runtime's whole-second write times
  }
  void index_all(Indexer& ix) {
    // The loop asks has_todo(), not remaining(): waiting files stay in remaining(), so a loop on
    // that would not end.
    ASSERT_FALSE(ix.plan(replays));
    while (ix.has_todo()) ASSERT_FALSE(ix.step(4));
  }
  std::int64_t battles() {
    std::int64_t b = 0, p = 0, f = 0;
    EXPECT_FALSE(store->counts(b, p, f));
    return b;
  }
};

TEST_F(IndexerFixture, EachArchiveIsReadOnceAndAChangedOneAgain) {
  for (int i = 0; i < 10; ++i) {
    test_files::write_archive(replays / ("b" + std::to_string(i) + ".wotbreplay"),
                              test_files::battle_json(100 + i, 1000 + i));
  }
  test_files::write_archive(replays / "lesta.TBREPLAY", test_files::battle_json(200, 2000));
  test_files::write_archive(replays / "notes.txt", "not an archive");
  test_files::write_archive(replays / "broken.wotbreplay", "PK\x03\x04 cut short");
  std::filesystem::create_directory(replays / "recording_me.wotbreplay");  // a folder
  Indexer ix = indexer();
  index_all(ix);
  // Ten numbered archives, the upper-case one and the broken one make 12. The text file and the
  // folder are not opened, and the broken archive yields no battle, hence 11.
  EXPECT_EQ(opened.size(), 12u);
  EXPECT_EQ(battles(), 11);

  // Nothing new: nothing opened, the unreadable one included.
  opened.clear();
  Indexer again = indexer();
  index_all(again);
  EXPECT_TRUE(opened.empty());

  // The same name with another size or write time is another file.
  test_files::write_archive(replays / "b3.wotbreplay", test_files::battle_json(103, 1003), 20s);
  // The same indexer is planned again, which shows that plan() starts afresh from the folder and
  // the store.
  index_all(again);
  EXPECT_EQ(opened, std::vector<std::string>{"b3.wotbreplay"});
  // The rewritten file holds the same battle as before, so the count stays at 11.
  EXPECT_EQ(battles(), 11);
}

TEST_F(IndexerFixture, AnArchiveStillBeingWrittenWaitsAndIsNeverStoredHalfRead) {
  test_files::write_archive(replays / "fresh.wotbreplay", test_files::battle_json(1, 10), 0s);
  const auto growing = replays / "growing.wotbreplay";
  test_files::write_archive(growing, test_files::battle_json(2, 20));
  // The game writes on while the reader is at it: the file's stamp moves.
  Indexer ix = indexer([&](const std::filesystem::path& p) {
    if (p == growing) {
      // Moving the write time inside the reader makes the stamp after the read differ from the one
      // before it.
      std::filesystem::last_write_time(p, std::filesystem::file_time_type::clock::now());
    }
    return test_files::read_json_archive(p);
  });
  index_all(ix);
  EXPECT_TRUE(ix.waiting());
  EXPECT_EQ(battles(), 0);
  std::unordered_map<std::string, FileStamp> indexed;
  ASSERT_FALSE(store->indexed_files(indexed));
  // Not even a failure may be recorded for these files, or a later plan could take them for done.
  EXPECT_TRUE(indexed.empty());

  // Once both have rested, both are read.
  test_files::write_archive(replays / "fresh.wotbreplay", test_files::battle_json(1, 10));
  test_files::write_archive(growing, test_files::battle_json(2, 20));
  Indexer later = indexer();
  index_all(later);
  EXPECT_FALSE(later.waiting());
  EXPECT_EQ(battles(), 2);
}

}  // namespace
}  // namespace quillfen::battle_history
