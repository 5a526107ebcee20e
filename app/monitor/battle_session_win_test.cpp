// The battle session under Wine with a real overlay: it alone ends a battle and
// deletes its players file, whatever the overlay is doing. Needs a display (Xvfb).
#include "app/monitor/battle_session_win.h"
#include "app/monitor/library_contexts.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "app/overlay/overlay_app_win.h"
#include "app/overlay/overlay_messages.h"
#include "app/overlay/overlay_thread_win.h"
#include "test_support/battle_recording.h"
#include "test_support/environment.h"
#include "test_support/standin_api.h"
#include "test_support/temp_dir.h"
#include "test_support/wait.h"

namespace quillfen::monitor {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::TempDir;
using test::wait_until;
using test::write_file;

constexpr const char* kPlayers = R"([
  {"account_id":1,"nickname":"Me","team_number":1,"is_author":true,"battles":10},
  {"account_id":2,"nickname":"Foe","team_number":2,"battles":20}])";

HWND allies() {
  return ::FindWindowW(overlay::kOverlayWindowClass, overlay::kAlliesWindowTitle);
}

// A drag whose button-up never comes (the capture went elsewhere) keeps the overlay
// busy; the battle's end and its players file's deletion do not wait for the
// overlay.
TEST(BattleSession, BattleEndDeletesThePlayersFileDuringADrag) {
  test::StandinApi api;
  test::ScopedEnvironment base("QUILLFEN_WG_API_BASE", api.base_url());
  test::ScopedEnvironment tanks("QUILLFEN_TANKS_DB_BASE", api.base_url() + "/");
  test::ScopedEnvironment ids("QUILLFEN_WG_APPLICATION_IDS", "test-id");
  const LibraryContexts library;
  TempDir dir;
  const fs::path recording = test::write_recording_folder(dir.path());

  RunContext run;
  run.library = &library;
  run.watched_path = recording;
  run.working_folder = dir / "work";
  overlay::OverlayThread overlay_thread;
  BattleSession session(run, overlay_thread);
  session.start();
  session.request_fetch();  // F1: the overlay shows this battle's players file
  fs::path players_file;
  ASSERT_TRUE(wait_until([&] {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(run.working_folder, ec)) {
      const std::wstring name = entry.path().filename().wstring();
      if (name.starts_with(L"players_") && name.ends_with(L".json")) players_file = entry.path();
    }
    return !players_file.empty() && allies() != nullptr && ::IsWindowVisible(allies());
  }, 20s));

  ::SendMessageW(allies(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 10));
  fs::remove(recording / "data.wotreplay");
  EXPECT_TRUE(wait_until([&] { return !fs::exists(players_file); }, 6s));
  EXPECT_TRUE(overlay_thread.running());  // the view stays, saying so

  // A battle's end leaves a file that appears later alone until it is fetched. The
  // session has polled since the file came once it has answered two overlay
  // requests after a wait longer than its slowest pace of polls (the poll that is
  // due runs right after the first request).
  write_file(players_file, kPlayers);
  std::this_thread::sleep_for(1200ms);
  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(overlay_thread.post(overlay::WM_OVERLAY_VISIBILITY, 0));
    ASSERT_TRUE(wait_until([] { return !::IsWindowVisible(allies()); }, 10s));
    session.request_overlay();  // shows the running overlay again
    ASSERT_TRUE(wait_until([] { return ::IsWindowVisible(allies()) != FALSE; }, 10s)) << round;
  }
  EXPECT_TRUE(fs::exists(players_file));

  session.stop();
  overlay_thread.stop();
}

// The hotkeys' requests return at once while a fetch waits, here for a roster that
// the recording's first bytes do not hold yet (up to 15 s), and a stop ends that wait.
TEST(BattleSession, RequestsReturnAtOnceWhileAFetchWaitsAndStopEndsIt) {
  TempDir dir;
  const fs::path recording = dir / "recording_Me.wotbreplay";
  fs::create_directories(recording);
  write_file(recording / "data.wotreplay", std::string("\x78\x56\x34\x12", 4) + "header only");
  RunContext run;
  run.watched_path = recording;
  run.working_folder = dir.path();
  overlay::OverlayThread overlay_thread;
  BattleSession session(run, overlay_thread);
  session.start();
  session.request_fetch();
  ASSERT_TRUE(wait_until([&] { return session.fetching(); }, 10s));
  const auto asked = std::chrono::steady_clock::now();
  session.request_fetch();
  session.request_overlay();
  EXPECT_LT(std::chrono::steady_clock::now() - asked, 3s);
  EXPECT_TRUE(session.fetching());
  const auto stopping = std::chrono::steady_clock::now();
  session.stop();
  EXPECT_LT(std::chrono::steady_clock::now() - stopping, 8s);
  EXPECT_FALSE(overlay_thread.running());  // no players file: no overlay
  overlay_thread.stop();
}

}  // namespace
}  // namespace quillfen::monitor
