// Killing an indexing process at any moment loses nothing: the database it leaves
// passes SQLite's integrity check, and the next run ends with exact counts.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "app/history/history_store.h"
#include "app/history/history_test_files.h"
#include "test_support/child_process.h"
#include "test_support/temp_dir.h"

namespace quillfen::history {
namespace {

// Forks and runs the history_probe program on the given database and folder. The parent gets the
// child's pid at once, or -1 when the fork failed, and must reap the child with waitpid.
pid_t start_probe(const std::filesystem::path& db, const std::filesystem::path& folder) {
  // The strings are built before the fork, so the child allocates nothing between fork and exec.
  const std::string program = test::sibling_program("history_probe").string();
  const std::string a = db.string(), b = folder.string();
  const pid_t pid = ::fork();
  if (pid == 0) {
    // The probe prints its counts on standard output, where they would mix with the test's own
    // lines.
    const int null_fd = ::open("/dev/null", O_WRONLY);
    if (null_fd >= 0) ::dup2(null_fd, 1);
    char* args[] = {const_cast<char*>(program.c_str()), const_cast<char*>(a.c_str()),
                    const_cast<char*>(b.c_str()), nullptr};
    ::execv(program.c_str(), args);
    ::_exit(127);
  }
  return pid;
}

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
  // A fixed seed repeats the same delays on each run with a given standard library.
  std::mt19937 random(20270104);
  std::uniform_int_distribution<int> delay_ms(5, 40);
  int killed_mid_way = 0;
  for (int round = 0; round < 10; ++round) {
    const pid_t pid = start_probe(db, folder);
    ASSERT_GT(pid, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(delay_ms(random)));
    // A signal to a child that has exited but is not yet reaped also succeeds. Only WIFSIGNALED
    // below tells a probe that died of the kill from one that finished first.
    const bool was_running = ::kill(pid, SIGKILL) == 0;
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    if (was_running && WIFSIGNALED(status)) ++killed_mid_way;

    // The probe is reaped by now, so no other process has the database open; this store closes at
    // the round's end, before the next probe starts.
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

  // This run is left to end by itself; exact counts after it show that archives stored before a
  // kill were neither lost nor counted twice.
  ASSERT_EQ(test::run_program(test::sibling_program("history_probe"), {db, folder}), 0);
  OpenOutcome o = HistoryStore::open(db, "2027-01-04");
  ASSERT_TRUE(o.store);
  std::int64_t battles = 0, players = 0, files = 0;
  ASSERT_FALSE(o.store->counts(battles, players, files));
  EXPECT_EQ(battles, kArchives);
  EXPECT_EQ(players, kArchives * 14);
  EXPECT_EQ(files, kArchives);
}

}  // namespace
}  // namespace quillfen::history
