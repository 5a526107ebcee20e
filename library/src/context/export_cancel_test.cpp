// Cancelling an export through quillfen_export: wherever the export
// waits, it returns soon after the caller's check says so, sends nothing more and
// writes nothing.
#include "quillfen/library.h"

#include "test_support/environment.h"
#include "test_support/library_context.h"
#include "test_support/recording_builder.h"
#include "test_support/standin_api.h"
#include "test_support/temp_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// `count` players of two teams, each in a tank of his own, so that an export with
// tank statistics asks once per player.
std::string recording_with_players(std::uint32_t count) {
  using namespace quillfen::test;
  std::vector<Player> players;
  BasePlayerCreateArgsContent args;
  args.accounts.emplace();
  for (std::uint32_t i = 0; i < count; ++i) {
    Player p;
    p.account_id = 4001 + i;
    p.nickname = "Player_" + std::to_string(i);
    p.team_number = 1 + i % 2;
    p.serialized_veh_data = std::vector<std::uint8_t>{0x01, static_cast<std::uint8_t>(0x10 + i), 0x42};
    players.push_back(p);
    args.accounts->push_back(p.account_id);
  }
  RecordingBuilder rec;
  rec.header().base_player_create("Player_0", pickle_base_player_create_args(args));
  rec.arena_update(players);
  return rec.bytes();
}

// The caller's side: says "cancel" from `after` past the roster callback on (or
// from the start, without `after`), and notes when it first did and what came
// after.
struct Caller {
  std::optional<milliseconds> after;
  std::optional<Clock::time_point> roster_at;
  std::optional<Clock::time_point> first_yes;
  int rosters_after_yes = 0;
  int roster_calls = 0;
};

int32_t is_cancelled(void* context) {
  auto& caller = *static_cast<Caller*>(context);
  const auto now = Clock::now();
  const bool yes = caller.after ? caller.roster_at && now - *caller.roster_at >= *caller.after
                                : true;
  if (yes && !caller.first_yes) caller.first_yes = now;
  return yes ? 1 : 0;
}

void on_roster(const char*, void* context) {
  auto& caller = *static_cast<Caller*>(context);
  ++caller.roster_calls;
  if (caller.first_yes) ++caller.rosters_after_yes;
  caller.roster_at = Clock::now();
}

std::size_t account_requests(const quillfen::test::StandinApi& api) {
  std::size_t count = 0;
  for (const auto& request : api.requests()) {
    if (request.path.rfind("/wotb/account/", 0) == 0) ++count;
  }
  return count;
}

// Each case would take 8 s or more unbroken.
TEST(ExportCancel, ReturnsSoonSendsNothingMoreAndWritesNothing) {
  const struct {
    const char* name;
    const char* faults;
    std::optional<milliseconds> cancel_after;  // past the roster; none: from the start
    int per_second;
    std::uint32_t flags;
    std::size_t most_requests;  // that the stand-in may have seen
  } cases[] = {
      {"an answer that never comes (in flight)",
       R"([{"kind": "timeout", "seconds": 30, "path": "/wotb/account/info/", "times": -1}])",
       milliseconds(300), 20, 0, 1},
      {"in the pause after a failed attempt",
       R"([{"kind": "status", "code": 502, "path": "/wotb/account/info/", "times": -1}])",
       milliseconds(900), 20, 0, 2},
      {"while the request limit holds requests back", "[]", milliseconds(300), 1,
       QUILLFEN_EXPORT_TANK_STATISTICS, 1},
      {"before anything was read", "[]", std::nullopt, 20, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    quillfen::test::StandinApi api;
    quillfen::test::TempDir dir;
    const quillfen::test::ScopedEnvironment log("LOCALAPPDATA", (dir / "appdata").string());
    // A context per case: the request limit is the context's.
    const auto context = quillfen::test::make_test_context(
        quillfen::publisher_api::wargaming(),
        quillfen::test::TestContextSettings{.api_base = api.base_url(),
                                            .application_ids = "cancel-id",
                                            .requests_per_second = c.per_second});
    api.add_faults(c.faults);
    quillfen::test::write_file(dir / "data.wotreplay", recording_with_players(10));
    const std::u16string input = (dir / "data.wotreplay").u16string();
    const std::u16string output = (dir / "players.json").u16string();

    Caller caller;
    caller.after = c.cancel_after;
    quillfen_export_options options{};
    options.flags = c.flags;
    options.on_roster = &on_roster;
    options.roster_context = &caller;
    options.is_cancelled = &is_cancelled;
    options.cancel_context = &caller;
    const auto started = Clock::now();
    EXPECT_EQ(quillfen_export(context.get(), input.c_str(), output.c_str(), &options), 1);
    const auto returned = Clock::now();
    EXPECT_EQ(quillfen_last_export_failure(), QUILLFEN_FAILURE_CANCELLED);
    ASSERT_TRUE(caller.first_yes.has_value());
    EXPECT_LT(returned - *caller.first_yes, milliseconds(1000))
        << "returned " << std::chrono::duration_cast<milliseconds>(returned - started).count()
        << " ms after the start";
    EXPECT_EQ(caller.roster_calls, c.cancel_after ? 1 : 0);
    EXPECT_EQ(caller.rosters_after_yes, 0);
    EXPECT_FALSE(fs::exists(dir / "players.json"));

    // Nothing is sent after the return: not the next attempt, not a request that
    // waited for a token (one comes back every 1.05 s).
    const std::size_t sent = account_requests(api);
    EXPECT_LE(sent, c.most_requests);
    std::this_thread::sleep_for(milliseconds(1200));
    EXPECT_EQ(account_requests(api), sent);
  }
}

}  // namespace
