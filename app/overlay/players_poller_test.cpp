/*
 * Exercises the poller at two levels: single rounds called directly, where file, recording flag
 * and shared state are changed between calls, and the whole loop on a real thread. A fixture
 * supplies a temporary folder, the shared state and hooks that count refreshes instead of posting
 * them. The threaded tests cover who keeps the shared state alive and whether the loop ends when
 * asked.
 */
#include "app/overlay/players_poller.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "test_support/temp_dir.h"

namespace quillfen::overlay {
namespace {
using quillfen::test::TempDir;
using quillfen::test::write_file;
using namespace std::chrono_literals;

// The hooks capture this, so the fixture must outlive any thread running them; the threaded tests
// join before it goes out of scope. The flag and the counter are atomic because that thread uses
// them while the test does.
struct PollerFixture {
  TempDir dir;
  std::shared_ptr<OverlayShared> shared = std::make_shared<OverlayShared>();
  std::atomic<bool> present{true};
  std::atomic<int> refreshes{0};
  PollerHooks hooks;

  PollerFixture() {
    shared->players_path = dir / "players_1.json";
    hooks.recording_present = [this] { return present.load(); };
    hooks.parse = [](std::string_view text) {
      return parse_players_text(text, [](std::uint32_t id) { return id == 666; });
    };
    hooks.request_refresh = [this] { ++refreshes; };
    hooks.blocked_text = L"You are blocked";
  }
  std::size_t player_count() { return shared->snapshot().players.size(); }
};

TEST(PlayersPoller, EachRoundFollowsTheFileAndTheRecording) {
  PollerFixture f;
  // No file yet and nothing shown: no change, no repaint.
  EXPECT_EQ(poll_players_once(*f.shared, f.hooks), kPollWhilePresent);
  EXPECT_EQ(f.refreshes, 0);

  // A leftover message that the first successful read with players has to clear.
  f.shared->status_text = L"Fetching";
  write_file(f.shared->players_path, R"([{"nickname":"a","team_number":1}])");
  EXPECT_EQ(poll_players_once(*f.shared, f.hooks), kPollWhilePresent);
  EXPECT_EQ(f.player_count(), 1u);
  EXPECT_TRUE(f.shared->snapshot().status_text.empty());
  // exchange reads the flag and resets it in one step.
  EXPECT_TRUE(f.shared->dirty.exchange(false));
  EXPECT_EQ(f.refreshes, 1);

  // Every round re-reads and repaints while the file exists.
  poll_players_once(*f.shared, f.hooks);
  EXPECT_EQ(f.refreshes, 2);

  // A blocked author empties the tables and shows the notice.
  write_file(f.shared->players_path, R"([{"account_id":666,"is_author":true}])");
  poll_players_once(*f.shared, f.hooks);
  EXPECT_EQ(f.player_count(), 0u);
  EXPECT_EQ(f.shared->snapshot().status_text, L"You are blocked");
  // ...until a later read succeeds with players.
  write_file(f.shared->players_path, R"([{"nickname":"b"}])");
  poll_players_once(*f.shared, f.hooks);
  EXPECT_EQ(f.player_count(), 1u);
  EXPECT_TRUE(f.shared->snapshot().status_text.empty());

  // The file disappears: the tables empty once.
  std::filesystem::remove(f.shared->players_path);
  // Two rounds follow but only one more refresh is expected: the second finds the list already
  // empty and has nothing to report.
  const int before = f.refreshes;
  poll_players_once(*f.shared, f.hooks);
  EXPECT_EQ(f.player_count(), 0u);
  poll_players_once(*f.shared, f.hooks);
  EXPECT_EQ(f.refreshes, before + 1);

  // No recording: tables emptied, slower pace, and the file is not read.
  write_file(f.shared->players_path, R"([{"nickname":"c"}])");
  poll_players_once(*f.shared, f.hooks);
  f.present = false;
  EXPECT_EQ(poll_players_once(*f.shared, f.hooks), kPollWhileAbsent);
  EXPECT_EQ(f.player_count(), 0u);
  // The file with player "c" is still on disk, so a count of zero shows that it is not picked up
  // without a recording.
  EXPECT_EQ(poll_players_once(*f.shared, f.hooks), kPollWhileAbsent);
  EXPECT_EQ(f.player_count(), 0u);
}

TEST(PlayersPoller, TextThatIsNotAnArrayShowsTheNotice) {
  PollerFixture f;
  // This is valid JSON, but its root is an object, so it is refused the same way as a blocked
  // author.
  write_file(f.shared->players_path, "{\"not\":\"an array\"}");
  poll_players_once(*f.shared, f.hooks);
  EXPECT_EQ(f.shared->snapshot().status_text, L"You are blocked");
}

TEST(PlayersPoller, OutlivesItsOverlayAndStopsOnRequest) {
  PollerFixture f;
  write_file(f.shared->players_path, R"([{"nickname":"a","team_number":1}])");
  // A weak pointer does not keep the state alive, so it can tell at the end whether any owner is
  // left.
  std::weak_ptr<OverlayShared> watch = f.shared;
  std::shared_ptr<OverlayShared> stopper = f.shared;  // what restart_overlay keeps
  // std::thread copies its arguments, so the poller owns a share of the state and resetting the
  // fixture's pointer does not destroy it.
  std::thread poller(run_players_poller, f.shared, f.hooks);
  // The overlay goes away without stopping its poller (a terminated thread).
  f.shared.reset();
  // With a pause of 150 ms, rounds start at about 0, 150 and 300 ms; asking for two leaves slack
  // for a slow machine.
  std::this_thread::sleep_for(400ms);
  EXPECT_GE(f.refreshes.load(), 2);
  stopper->request_stop();
  stopper.reset();
  poller.join();
  // The thread's copy went with the join and stopper was reset, so no owner may remain.
  EXPECT_TRUE(watch.expired());
}

TEST(PlayersPoller, GivesUpALockHeldByADeadOverlay) {
  PollerFixture f;
  write_file(f.shared->players_path, "[]");
  // Held by this thread until the test ends, so the poller can never get the lock.
  std::unique_lock<std::timed_mutex> abandoned(f.shared->players_mutex);
  std::thread poller(run_players_poller, f.shared, f.hooks);
  std::this_thread::sleep_for(100ms);
  f.shared->request_stop();
  // The join is the real check: if a round waited for the lock without limit, the test would hang
  // here.
  poller.join();
  SUCCEED();
}

}  // namespace
}  // namespace quillfen::overlay
