// Killing an indexing process at any moment loses nothing: the database it leaves
// passes SQLite's integrity check, and the next run ends with exact counts.
#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <thread>

#include "app/history/history_store.h"
#include "app/history/history_test_files.h"
#include "test_support/child_process.h"
#include "test_support/temp_dir.h"

namespace quillfen::battle_history {
namespace {

TEST(HistoryKill, AKilledIndexingLeavesAWholeDatabaseAndTheNextRunFinishesIt) {
  test::TempDir dir;
  const auto folder = dir / "replays";
  std::filesystem::create_directory(folder);
  constexpr int kArchives = 4000;
  for (int i = 0; i < kArchives; ++i) {
    test_files::write_archive(folder / ("b" + std::to_string(i) + ".wotbreplay"),
                              test_files::battle_json(10'000 + i, 1'000 + i));
  }
  const auto db = dir / "history.sqlite3";
  const auto probe = test::sibling_program("history_probe");
  std::mt19937 random(20270104);
  // Past the start-up of a process (longer under Wine), into its indexing.
#ifdef _WIN32
  std::uniform_int_distribution<int> delay_ms(60, 400);
#else
  std::uniform_int_distribution<int> delay_ms(5, 40);
#endif
  int killed_mid_way = 0;
  for (int round = 0; round < 10; ++round) {
    std::optional<test::RunningProgram> running = test::RunningProgram::start(probe, {db, folder});
    ASSERT_TRUE(running);
    std::this_thread::sleep_for(std::chrono::milliseconds(delay_ms(random)));
    if (running->kill()) ++killed_mid_way;

    OpenOutcome o = HistoryStore::open(db, "2027-01-04");
    ASSERT_TRUE(o.store) << "round " << round;
    EXPECT_FALSE(o.moved_aside) << "round " << round;
    EXPECT_EQ(o.store->integrity_check(), "ok") << "round " << round;
    std::int64_t battles = 0, players = 0, files = 0;
    ASSERT_FALSE(o.store->counts(battles, players, files));
    // Whatever was stored is whole: each file's battle with all its players.
    EXPECT_EQ(battles, files) << "round " << round;
    EXPECT_EQ(players, battles * 14) << "round " << round;
  }
  EXPECT_GE(killed_mid_way, 5) << "too few kills landed while the probe ran";

  ASSERT_EQ(test::run_program(probe, {db, folder}), 0);
  OpenOutcome o = HistoryStore::open(db, "2027-01-04");
  ASSERT_TRUE(o.store);
  std::int64_t battles = 0, players = 0, files = 0;
  ASSERT_FALSE(o.store->counts(battles, players, files));
  EXPECT_EQ(battles, kArchives);
  EXPECT_EQ(players, kArchives * 14);
  EXPECT_EQ(files, kArchives);
}

}  // namespace
}  // namespace quillfen::battle_history
