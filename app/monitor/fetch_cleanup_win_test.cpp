// What a fetch leaves in the working folder, whatever its outcome, and what the
// overlay hotkey may show: the battle session under Wine with the stand-in API.
// Needs a display (Xvfb) for the overlay.
#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/monitor/battle_session_win.h"
#include "app/overlay/overlay_app_win.h"
#include "app/overlay/overlay_thread_win.h"
#include "app/monitor/library_contexts.h"
#include "test_support/battle_recording.h"
#include "test_support/environment.h"
#include "test_support/standin_api.h"
#include "test_support/temp_dir.h"
#include "test_support/wait.h"

namespace quillfen::monitor {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::ScopedEnvironment;
using test::StandinApi;
using test::TempDir;
using test::wait_until;

// Copies of recordings and files still being written: nothing of the kind may
// outlive the fetch that made it.
std::vector<std::wstring> leftovers(const fs::path& folder) {
  std::vector<std::wstring> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    std::wstring name = entry.path().filename().wstring();
    for (wchar_t& c : name) c = static_cast<wchar_t>(::towlower(c));
    if (name.starts_with(L"data_") || name.ends_with(L".tmp")) names.push_back(name);
  }
  return names;
}

bool overlay_visible() {
  const HWND allies = ::FindWindowW(overlay::kOverlayWindowClass, overlay::kAlliesWindowTitle);
  return allies != nullptr && ::IsWindowVisible(allies);
}

struct Outcome {
  const char* name;
  const char* application_ids = "test-id";  // nullptr: none configured
  const char* api_base = nullptr;           // nullptr: the stand-in
  const char* valid_ids = nullptr;          // the ids the stand-in accepts (default: any)
  const char* unknown_accounts = nullptr;   // how the stand-in answers for accounts
  const char* faults = nullptr;
  bool stop_during_fetch = false;
};

TEST(FetchCleanup, NoCopyOutlivesAFetchWhateverItsOutcome) {
  const Outcome outcomes[] = {
      {.name = "no application id", .application_ids = nullptr},
      {.name = "application id refused", .valid_ids = R"(["another-id"])"},
      // The discard port: nothing listens there on the loopback.
      {.name = "API unreachable", .api_base = "http://127.0.0.1:9"},
      {.name = "export without statistics", .unknown_accounts = "null"},
      {.name = "stop during the fetch",
       .faults = R"([{"kind": "slow", "ms": 1500, "times": -1}])",
       .stop_during_fetch = true},
  };
  for (const Outcome& outcome : outcomes) {
    SCOPED_TRACE(outcome.name);
    StandinApi api;
    if (outcome.valid_ids) api.set_valid_application_ids(outcome.valid_ids);
    if (outcome.unknown_accounts) api.set_unknown_accounts(outcome.unknown_accounts);
    if (outcome.faults) api.add_faults(outcome.faults);
    ScopedEnvironment base("QUILLFEN_WG_API_BASE",
                           outcome.api_base ? std::string(outcome.api_base) : api.base_url());
    ScopedEnvironment tanks("QUILLFEN_TANKS_DB_BASE", api.base_url() + "/");
    ScopedEnvironment ids("QUILLFEN_WG_APPLICATION_IDS",
                          outcome.application_ids
                              ? std::optional<std::string>(outcome.application_ids)
                              : std::nullopt);
    // Made after the settings above: a context reads the environment once.
    const LibraryContexts library;
    TempDir dir;

    RunContext run;
    run.library = &library;
    run.watched_path = dir / "replays";
    run.working_folder = dir / "work";
    fs::create_directories(run.working_folder);
    test::write_recording_folder(run.watched_path);
    overlay::OverlayThread overlay_thread;
    {
      BattleSession session(run, overlay_thread);
      session.start();
      session.request_fetch();
      if (outcome.stop_during_fetch) {
        ASSERT_TRUE(wait_until([&] { return !api.requests().empty(); }, 10s));
        session.stop();
      } else {
        ASSERT_TRUE(wait_until([&] { return session.fetches_finished() == 1; }, 60s));
      }
    }
    overlay_thread.stop();
    EXPECT_EQ(leftovers(run.working_folder), std::vector<std::wstring>{});
  }
}

// A players file of an earlier run (a crash, a console closed mid-battle) is a past
// battle's roster: it is removed at the start with the copies left beside it, and
// the overlay hotkey never shows it as the battle on now.
TEST(FetchCleanup, EarlierRunsFilesGoAtStartAndTheOverlayHotkeyShowsNoneOfThem) {
  TempDir dir;
  const fs::path recording = test::write_recording_folder(dir / "replays");
  const fs::path work = dir / "work";
  fs::create_directories(work);
  const char* earlier[] = {"players_1000.json", "data_1000.wotreplay", "data_1001.wotreplay.tmp"};
  for (const char* name : earlier) {
    test::write_file(work / name, R"([{"account_id":1,"nickname":"Yesterday","team_number":1}])");
    fs::last_write_time(work / name, fs::file_time_type::clock::now() - 24h);
  }
  test::write_file(work / "config.json", "{}");

  RunContext run;
  run.watched_path = recording;
  run.working_folder = work;
  overlay::OverlayThread overlay_thread;
  BattleSession session(run, overlay_thread);
  session.start();
  EXPECT_TRUE(wait_until([&] {
    return !fs::exists(work / earlier[0]) && !fs::exists(work / earlier[1]) &&
           !fs::exists(work / earlier[2]);
  }));
  EXPECT_TRUE(fs::exists(work / "config.json"));

  // One that appears later is no more this battle's.
  test::write_file(work / earlier[0], R"([{"account_id":1,"nickname":"Yesterday","team_number":1}])");
  session.request_overlay();  // F2 before any F1
  std::this_thread::sleep_for(1s);
  EXPECT_FALSE(overlay_visible());
  session.stop();
  overlay_thread.stop();
}

}  // namespace
}  // namespace quillfen::monitor
