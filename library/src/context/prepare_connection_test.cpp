// quillfen_prepare_connection: the connections an export sends its requests over
// are open before it starts, and they outlive an export that was abandoned.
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
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using quillfen::test::RecordedRequest;

// Account 7001 is Warm_0 on team 1 and 7002 is Warm_1 on team 2, and the login packet names
// Warm_0. With players in the recording the export has statistics to ask for, which the connection
// tests depend on.
std::string two_player_recording() {
  using namespace quillfen::test;
  std::vector<Player> players(2);
  BasePlayerCreateArgsContent args;
  args.accounts.emplace();
  for (std::uint32_t i = 0; i < players.size(); ++i) {
    players[i].account_id = 7001 + i;
    players[i].nickname = "Warm_" + std::to_string(i);
    players[i].team_number = 1 + i;
    players[i].serialized_veh_data = std::vector<std::uint8_t>{0x01, 0x0a, 0x01};
    args.accounts->push_back(players[i].account_id);
  }
  RecordingBuilder rec;
  rec.header().base_player_create("Warm_0", pickle_base_player_create_args(args));
  rec.arena_update(players);
  return rec.bytes();
}

std::vector<RecordedRequest> of_method(const std::vector<RecordedRequest>& all,
                                       const std::string& method) {
  std::vector<RecordedRequest> out;
  for (const RecordedRequest& request : all) {
    if (request.method == method) out.push_back(request);
  }
  return out;
}

// The order of the members matters: the context is built from the server's address, and the paths
// and the environment value from the folder, so api and dir come first and are destroyed last. The
// recording is written in the constructor's body, when the folder already exists.
struct Fixture {
  quillfen::test::StandinApi api;
  quillfen::test::TempDir dir;
  quillfen::test::ScopedEnvironment appdata{"LOCALAPPDATA", (dir / "appdata").string()};
  quillfen::context::ContextHandle context = quillfen::test::make_test_context(
      quillfen::publisher_api::wargaming(),
      quillfen::test::TestContextSettings{.api_base = api.base_url(),
                                          .application_ids = "warm-id",
                                          .tanks_db_base = "",
                                          .data_folder = {}});
  std::u16string input = (dir / "data.wotreplay").u16string();
  std::u16string output = (dir / "players.json").u16string();
  Fixture() { quillfen::test::write_file(dir / "data.wotreplay", two_player_recording()); }
};

TEST(PrepareConnection, OpensTheConnectionsTheNextExportUses) {
  Fixture f;
  quillfen_prepare_connection(nullptr);  // nothing
  quillfen_prepare_connection(f.context.get());
  quillfen_prepare_connection(f.context.get());  // still opening: nothing more
  std::vector<RecordedRequest> heads;
  // Connections open in the background, so this polls for at most 250 times 20 ms, about five
  // seconds, and stops as soon as eight HEAD requests were recorded.
  for (int i = 0; i < 250 && heads.size() < 8; ++i) {
    std::this_thread::sleep_for(20ms);
    heads = of_method(f.api.requests(), "HEAD");
  }
  // One per request an export keeps in flight, none spending an application id.
  // (Over the loopback a HEAD ends so soon that a client may send another over
  // the same connection.)
  ASSERT_EQ(heads.size(), 8u);
  std::set<int> warm_ports;
  for (const RecordedRequest& head : heads) {
    EXPECT_TRUE(head.params.empty());
    // The client's port identifies a connection as the server sees it: a later request from the
    // same port came over a connection opened here.
    warm_ports.insert(head.client_port);
  }
  // The answers reach the client a moment after the server recorded the requests;
  // the game leaves seconds between the recording and its roster.
  std::this_thread::sleep_for(500ms);

  ASSERT_EQ(quillfen_export(f.context.get(), f.input.c_str(), f.output.c_str(), nullptr), 0);
  const auto gets = of_method(f.api.requests(), "GET");
  ASSERT_FALSE(gets.empty());
  for (const RecordedRequest& get : gets) {
    // Only the statistics requests are held to the warm ports; a GET for another path is passed
    // over.
    if (get.path != "/wotb/account/info/") continue;
    EXPECT_EQ(warm_ports.count(get.client_port), 1u) << "the statistics opened a connection";
  }
}

// Reads the flag that ask_to_cancel sets; the test hands both callbacks the same bool as their
// context.
int32_t cancel_once_asked(void* asked) {
  return static_cast<bool*>(asked)[0] ? 1 : 0;
}

void ask_to_cancel(const char*, void* asked) { static_cast<bool*>(asked)[0] = true; }

// The roster's arrival sets the flag, so the cancel check turns true once the export has reached
// its roster, while the server is set to stall the statistics request. The export then ends with 1
// and the cancelled cause.
TEST(PrepareConnection, AnAbandonedExportLeavesTheConnectionsToTheNext) {
  Fixture f;
  f.api.add_faults(R"([{"kind":"timeout","seconds":30,"path":"/wotb/account/info/"}])");
  bool asked = false;
  quillfen_export_options cancelled{};
  cancelled.on_roster = &ask_to_cancel;
  cancelled.roster_context = &asked;
  cancelled.is_cancelled = &cancel_once_asked;
  cancelled.cancel_context = &asked;
  EXPECT_EQ(quillfen_export(f.context.get(), f.input.c_str(), f.output.c_str(), &cancelled), 1);
  // Read before the second export, which resets the thread's cause as it starts.
  EXPECT_EQ(quillfen_last_export_failure(), QUILLFEN_FAILURE_CANCELLED);
  // The same context is used again, this time without options, so the flag, which is still true,
  // cannot cancel this run. Success and the written file show that the abandoned export left the
  // context usable.
  EXPECT_EQ(quillfen_export(f.context.get(), f.input.c_str(), f.output.c_str(), nullptr), 0);
  EXPECT_TRUE(std::filesystem::exists(f.dir / "players.json"));
}

}  // namespace
