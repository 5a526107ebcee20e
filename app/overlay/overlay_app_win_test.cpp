// The overlay thread under Wine: settings messages, snapshots, drags, restarts.
// Needs a display (Xvfb) for its windows.
#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <thread>

#include "app/log/log.h"
#include "app/paths/paths.h"
#include "app/overlay/overlay_app_win.h"
#include "app/overlay/overlay_icons_win.h"
#include "app/config/config_store.h"
#include "app/overlay/overlay_messages.h"
#include "app/overlay/overlay_thread_win.h"
#include "app/overlay/manifest_lookup.h"
#include "app/overlay/players_file.h"
#include "app/overlay/streamer_state.h"
#include "test_support/environment.h"
#include "test_support/temp_dir.h"
#include "test_support/wait.h"

namespace quillfen::overlay {
namespace {
using namespace std::chrono_literals;
using quillfen::test::TempDir;
using quillfen::test::wait_until;
using quillfen::test::read_file;
using quillfen::test::write_file;

// The icon traces are written once per process, so the log starts empty. It is
// this process's own: other test programs under the same Wine prefix share its
// application folder, and one that empties its log there would take lines away.
struct EmptyLog : ::testing::Environment {
  void SetUp() override {
    folder_ = std::make_unique<TempDir>();
    app_data_ = std::make_unique<test::ScopedEnvironment>("LOCALAPPDATA", folder_->path().string());
    logging::reset_log_file();
  }
  std::unique_ptr<TempDir> folder_;
  std::unique_ptr<test::ScopedEnvironment> app_data_;
};
const auto* const kEmptyLog = ::testing::AddGlobalTestEnvironment(new EmptyLog);

std::size_t count_of(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

constexpr const char* kPlayers = R"([
  {"account_id":1,"nickname":"Me","team_number":1,"is_author":true,"battles":10},
  {"account_id":2,"nickname":"Foe","team_number":2,"battles":20}])";

// Overlay windows of this process, by class.
int overlay_window_count() {
  int count = 0;
  ::EnumWindows(
      [](HWND window, LPARAM counter) -> BOOL {
        DWORD pid = 0;
        ::GetWindowThreadProcessId(window, &pid);
        wchar_t name[64] = {};
        ::GetClassNameW(window, name, 64);
        if (pid == ::GetCurrentProcessId() && std::wstring(name) == kOverlayWindowClass) {
          ++*reinterpret_cast<int*>(counter);
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&count));
  return count;
}

RECT window_rect(HWND window) {
  RECT r{};
  ::GetWindowRect(window, &r);
  return r;
}

HWND allies() { return ::FindWindowW(kOverlayWindowClass, kAlliesWindowTitle); }
HWND enemies() { return ::FindWindowW(kOverlayWindowClass, kEnemiesWindowTitle); }

struct OverlayFixture : ::testing::Test {
  TempDir dir;
  OverlayStartParams params;
  OverlayThread overlay;

  OverlayFixture() {
    params.config_path = (dir / "config.json").wstring();
    params.snapshot.players = parse_overlay_players(kPlayers, config::kWargaming).players;
  }
  ~OverlayFixture() override { overlay.stop(); }

  void start() {
    ASSERT_TRUE(overlay.restart(params));
    ASSERT_TRUE(wait_until([] { return allies() != nullptr && enemies() != nullptr; }));
  }
  std::optional<std::string> stored(const char* key) {
    auto root = config::read_config_root(params.config_path);
    if (!root) return std::nullopt;
    const std::string* value = root->find_string(key);
    return value ? std::optional<std::string>(*value) : std::nullopt;
  }
  std::optional<double> stored_position_member(const char* key) {
    auto root = config::read_config_root(params.config_path);
    if (!root) return std::nullopt;
    const minjson::Value* positions = root->find("overlay_positions");
    return positions ? positions->find_number(key) : std::nullopt;
  }
  void post(UINT message, int wparam) {
    ASSERT_TRUE(overlay.post(message, static_cast<WPARAM>(static_cast<INT_PTR>(wparam))));
  }
  // Waits for a stored string. Thread messages are handled in order, so once a
  // later message's effect is seen, every earlier one has been handled too.
  bool stored_becomes(const char* key, const char* value) {
    return wait_until([&] { return stored(key) == std::optional<std::string>(value); });
  }
};

TEST_F(OverlayFixture, SettingsMessagesChangeTheOverlayAndConfig) {
  start();
  post(WM_OVERLAY_SORT_MODE, 0);
  post(WM_OVERLAY_SORT_MODE, 6);
  post(WM_OVERLAY_NICK_LENGTH, 2);
  EXPECT_TRUE(stored_becomes("max_nick_chars", "3"));
  EXPECT_FALSE(stored("sort_mode"));
  post(WM_OVERLAY_SORT_MODE, 4);
  EXPECT_TRUE(stored_becomes("sort_mode", "4"));
  post(WM_OVERLAY_NICK_LENGTH, 99);
  EXPECT_TRUE(stored_becomes("max_nick_chars", "24"));
  post(WM_OVERLAY_DISPLAY_FIELDS, 0b100101);
  EXPECT_TRUE(stored_becomes("display_fields", "1010001000"));
  post(WM_OVERLAY_SMART_MODE, 1);
  EXPECT_TRUE(stored_becomes("display_fields", "1010011000"));

  post(WM_OVERLAY_OPACITY, -1);
  EXPECT_TRUE(wait_until([&] { return stored_position_member("opacity").has_value(); }));
  EXPECT_NEAR(stored_position_member("opacity").value_or(0), 0.87, 1e-6);
  BYTE alpha = 0;
  DWORD flags = 0;
  ASSERT_TRUE(::GetLayeredWindowAttributes(enemies(), nullptr, &alpha, &flags));
  EXPECT_EQ(alpha, 221);

  RECT before{}, after{};
  ::GetWindowRect(allies(), &before);
  post(WM_OVERLAY_SCALE, 1);
  EXPECT_TRUE(wait_until([&] { return stored_position_member("scale").has_value(); }));
  EXPECT_NEAR(stored_position_member("scale").value_or(0), 1.1, 1e-6);
  EXPECT_TRUE(wait_until([&] {
    ::GetWindowRect(allies(), &after);
    return after.bottom - after.top > before.bottom - before.top;
  }));

  // -1 toggles, 0 hides, any other value shows.
  post(WM_OVERLAY_VISIBILITY, -1);
  EXPECT_TRUE(wait_until([] { return !::IsWindowVisible(allies()); }));
  post(WM_OVERLAY_VISIBILITY, -1);
  EXPECT_TRUE(wait_until([] { return ::IsWindowVisible(allies()) != FALSE; }));
  post(WM_OVERLAY_VISIBILITY, 0);
  EXPECT_TRUE(wait_until([] { return !::IsWindowVisible(enemies()); }));
  post(WM_OVERLAY_VISIBILITY, 5);
  EXPECT_TRUE(wait_until([] { return ::IsWindowVisible(enemies()) != FALSE; }));
}

TEST_F(OverlayFixture, IconsAreLoadedOnceWithTheirTrace) {
  start();
  ::RedrawWindow(allies(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  const auto summary = std::string("[ICON] Header icons loaded: 5/5 \xe2\x9c\x93");
  // Every line counted below is in before the counting starts.
  ASSERT_TRUE(wait_until([&] {
    const std::string log = read_file(paths::log_path());
    return count_of(log, summary) == 1 &&
           count_of(log, "[ICON] SUCCESS: Loaded header icon: ") == 5 &&
           count_of(log, "Gunmark icons loaded: 3/3") == 1;
  }));
  // More paints write nothing more: the refresh is handled once a later message's
  // effect is seen, and both windows are then painted before the log is read.
  post(WM_OVERLAY_REFRESH, 0);
  post(WM_OVERLAY_NICK_LENGTH, 5);
  ASSERT_TRUE(stored_becomes("max_nick_chars", "5"));
  for (HWND window : {allies(), enemies()}) {
    ::RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  }
  const std::string log = read_file(paths::log_path());
  EXPECT_EQ(count_of(log, "GDI+ started for PNG icons"), 1u);
  EXPECT_EQ(count_of(log, "Loaded platoon icon from resource"), 3u);
  EXPECT_EQ(count_of(log, "Loaded gunmark icon from resource"), 3u);
  EXPECT_EQ(count_of(log, "Platoon icons loaded: 3/3"), 1u);
  EXPECT_EQ(count_of(log, "Gunmark icons loaded: 3/3"), 1u);
  EXPECT_EQ(count_of(log, "[ICON] Attempting to load header icon: "), 5u);
  EXPECT_EQ(count_of(log, "[ICON] Resource found: winrate (size="), 1u);
  EXPECT_EQ(count_of(log, "[ICON] SUCCESS: Loaded header icon: "), 5u);
  EXPECT_EQ(count_of(log, "ERROR"), 0u);
  // The pictures sized for high-DPI screens are in the executable too.
  EXPECT_EQ(count_of(log, "sized picture(s) missing"), 0u);
  // The 1200-pixel header originals are kept as 256-pixel copies (5.5 MiB each
  // decoded, never drawn that large).
  for (HeaderIcon which : {HeaderIcon::player, HeaderIcon::battle, HeaderIcon::tank,
                           HeaderIcon::winrate, HeaderIcon::damage}) {
    Gdiplus::Image* kept = header_icon(which).original;
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->GetWidth(), 256u);
    EXPECT_EQ(kept->GetHeight(), 256u);
  }
}

// The enemies window is kept by its right edge and top: where it was dragged to,
// it grows to the left when its table widens, and the next overlay comes up there.
TEST_F(OverlayFixture, DraggingTheEnemiesWindowStoresItsRightEdge) {
  start();
  HWND window = enemies();
  RECT before{};
  // The first paints fit and place the window; wait until it stays put.
  ASSERT_TRUE(wait_until([&] {
    before = window_rect(window);
    std::this_thread::sleep_for(400ms);
    const RECT later = window_rect(window);
    return before.right - before.left != 360 && std::memcmp(&before, &later, sizeof later) == 0;
  }));
  // 60 px to the left (the window starts at the screen's right edge) and 40 down.
  ::PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(80, 10));
  ::PostMessageW(window, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(80 - 60, 10 + 40));
  ::PostMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(80 - 60, 10 + 40));
  std::optional<double> right_x, right_y;
  ASSERT_TRUE(wait_until([&] {
    auto root = config::read_config_root(params.config_path);
    const minjson::Value* positions = root ? root->find("overlay_positions") : nullptr;
    const minjson::Value* right = positions ? positions->find("right") : nullptr;
    right_x = right ? right->find_number("x") : std::nullopt;
    right_y = right ? right->find_number("y") : std::nullopt;
    return right_x.has_value();
  }));
  const RECT dropped = window_rect(window);
  EXPECT_EQ(dropped.top, before.top + 40);
  EXPECT_EQ(dropped.right, before.right - 60);
  EXPECT_EQ(*right_x, dropped.right);  // the right edge, not the left one
  EXPECT_EQ(right_y, std::optional<double>(dropped.top));
  EXPECT_FALSE(config::read_config_root(params.config_path)
                   ->find("overlay_positions")
                   ->find("left"));

  OverlaySnapshot wider;
  wider.players = parse_overlay_players(kPlayers, config::kWargaming).players;
  wider.players[1].nickname = "A_Much_Longer_Enemy_Nick";
  ASSERT_TRUE(overlay.show_snapshot(wider, true));
  RECT grown{};
  EXPECT_TRUE(wait_until([&] {
    grown = window_rect(window);
    return grown.right - grown.left > dropped.right - dropped.left;
  }));
  EXPECT_EQ(grown.right, dropped.right);
  EXPECT_EQ(grown.top, dropped.top);

  const auto root = config::read_config_root(params.config_path);
  ASSERT_TRUE(root);
  params.settings = config::read_overlay_settings(*root);
  ASSERT_TRUE(overlay.restart(params));
  RECT restarted{};
  EXPECT_TRUE(wait_until([&] {
    restarted = enemies() != nullptr ? window_rect(enemies()) : RECT{};
    return restarted.right == dropped.right && restarted.top == dropped.top;
  })) << "came up at right " << restarted.right << ", top " << restarted.top << "; dropped at "
      << dropped.right << ", " << dropped.top;
}

// Dragged onto a monitor of another DPI, a window takes the rectangle the system
// suggests and redraws everything at the new DPI; back at 96 it is as before.
TEST_F(OverlayFixture, DpiChangeRedrawsTheWindowAtTheNewDpi) {
  start();
  HWND window = allies();
  RECT before{};
  // The first paints fit the window to its table; wait until it stays put.
  ASSERT_TRUE(wait_until([&] {
    before = window_rect(window);
    std::this_thread::sleep_for(400ms);
    const RECT later = window_rect(window);
    return before.right - before.left != 360 && std::memcmp(&before, &later, sizeof later) == 0;
  }));
  const int w = before.right - before.left, h = before.bottom - before.top;
  RECT suggested{before.left + 30, before.top + 40, before.left + 30 + w * 3 / 2,
                 before.top + 40 + h * 3 / 2};
  ::SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(144, 144),
                 reinterpret_cast<LPARAM>(&suggested));
  RECT after = window_rect(window);
  EXPECT_EQ(after.left, suggested.left);
  EXPECT_EQ(after.top, suggested.top);
  // Repainted at 144 DPI: every length 1.5 times, text widths within 2 px per 100.
  EXPECT_TRUE(wait_until([&] {
    after = window_rect(window);
    return std::abs((after.right - after.left) - w * 3 / 2) <= w * 3 / 100 &&
           std::abs((after.bottom - after.top) - h * 3 / 2) <= 1;
  })) << "size " << after.right - after.left << " x " << after.bottom - after.top << ", was "
      << w << " x " << h;
  EXPECT_EQ(after.left, suggested.left);  // the allies window grows to the right

  RECT back{after.left, after.top, after.left + w, after.top + h};
  ::SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(96, 96), reinterpret_cast<LPARAM>(&back));
  EXPECT_TRUE(wait_until([&] {
    after = window_rect(window);
    return after.right - after.left == w && after.bottom - after.top == h;
  }));
}

TEST_F(OverlayFixture, NothingIsSentWithoutAnOverlay) {
  overlay.stop();
  EXPECT_FALSE(overlay.post(WM_OVERLAY_SORT_MODE, 2));
  EXPECT_FALSE(overlay.running());
}

// A drag whose capture is taken away ends there: the window stays where it was
// dragged to, its place is stored, and later mouse moves move nothing.
TEST_F(OverlayFixture, LostCaptureEndsTheDrag) {
  start();
  HWND window = allies();
  ::SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 10));
  ::SendMessageW(window, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(20 + 15, 10 + 25));
  ::SendMessageW(window, WM_CAPTURECHANGED, 0, 0);
  const RECT dropped = window_rect(window);
  ::SendMessageW(window, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(20 + 200, 10 + 200));
  const RECT after = window_rect(window);
  EXPECT_EQ(after.left, dropped.left);
  EXPECT_EQ(after.top, dropped.top);
  auto root = config::read_config_root(params.config_path);
  const minjson::Value* positions = root ? root->find("overlay_positions") : nullptr;
  const minjson::Value* left = positions ? positions->find("left") : nullptr;
  ASSERT_TRUE(left);
  EXPECT_EQ(left->find_number("x"), dropped.left);
  EXPECT_EQ(left->find_number("y"), dropped.top);
}

// Snapshots replace what is drawn and may bring hidden windows back.
TEST_F(OverlayFixture, SnapshotsReachTheOverlayAndShowItAgain) {
  params.snapshot = {};
  start();
  post(WM_OVERLAY_VISIBILITY, 0);
  ASSERT_TRUE(wait_until([] { return !::IsWindowVisible(allies()); }));
  OverlaySnapshot quiet;
  quiet.in_battle = false;
  ASSERT_TRUE(overlay.show_snapshot(quiet, false));
  post(WM_OVERLAY_NICK_LENGTH, 7);  // handled after the snapshot
  ASSERT_TRUE(stored_becomes("max_nick_chars", "7"));
  EXPECT_FALSE(::IsWindowVisible(allies()));
  OverlaySnapshot battle;
  battle.players = parse_overlay_players(kPlayers, config::kWargaming).players;
  const RECT empty = window_rect(enemies());
  ASSERT_TRUE(overlay.show_snapshot(battle, true));
  EXPECT_TRUE(wait_until([] { return ::IsWindowVisible(allies()) != FALSE; }));
  // The enemies window grows to hold its row.
  EXPECT_TRUE(wait_until([&] {
    const RECT now = window_rect(enemies());
    return now.bottom - now.top != empty.bottom - empty.top;
  }));
}

// Each restart finds the earlier thread's queue ready for WM_QUIT: no stall, and
// nothing terminated.
TEST_F(OverlayFixture, RestartsBackToBackEndEachThreadByItsQuitMessage) {
  const auto began = std::chrono::steady_clock::now();
  ASSERT_TRUE(overlay.restart(params));
  ASSERT_TRUE(overlay.restart(params));
  ASSERT_TRUE(overlay.restart(params));
  // A stall would be the old thread's join timing out (several seconds each); a
  // loaded machine still restarts three times well within this.
  EXPECT_LT(std::chrono::steady_clock::now() - began, 4s);
  EXPECT_EQ(count_of(read_file(paths::log_path()), "terminated"), 0u);
  EXPECT_TRUE(wait_until([] { return overlay_window_count() == 2; }));
}

TEST_F(OverlayFixture, RestartLeavesOneThreadAndOnePairOfWindows) {
  start();
  ASSERT_TRUE(overlay.restart(params));  // replaces the overlay started above
  HANDLE first = overlay.thread_handle();
  HANDLE duplicate = nullptr;
  ::DuplicateHandle(::GetCurrentProcess(), first, ::GetCurrentProcess(), &duplicate, 0, FALSE,
                    DUPLICATE_SAME_ACCESS);
  UniqueHandle old_thread(duplicate);
  ASSERT_TRUE(wait_until([] { return overlay_window_count() == 2; }));
  ASSERT_TRUE(overlay.restart(params));
  EXPECT_EQ(::WaitForSingleObject(old_thread.get(), 0), WAIT_OBJECT_0);
  EXPECT_TRUE(wait_until([] { return overlay_window_count() == 2; }));
  EXPECT_TRUE(overlay.running());
}

// The enemy's long tank name takes the place of the short nickname, so the enemies
// window widens the moment streamer mode is switched, and an overlay started while
// it is on comes up wide although its start parameters were read the same way.
TEST_F(OverlayFixture, StreamerModeReachesTheRunningOverlayAndTheNextOne) {
  params.snapshot.players[1].tank_short = "Quite A Long Tank Name Here";
  start();
  const auto width = [] {
    const RECT r = window_rect(enemies());
    return r.right - r.left;
  };
  // The first paints fit the window to its table; wait until it stays put.
  LONG plain = 0;
  ASSERT_TRUE(wait_until([&] {
    plain = width();
    std::this_thread::sleep_for(400ms);
    return plain > 0 && plain != 360 && width() == plain;
  }));
  set_streamer_mode(true);
  post(WM_OVERLAY_STREAMER_MODE, 1);
  EXPECT_TRUE(wait_until([&] { return width() > plain; }));
  const LONG hidden = width();
  ASSERT_TRUE(overlay.restart(params));
  ASSERT_TRUE(wait_until([] { return enemies() != nullptr; }));
  EXPECT_TRUE(wait_until([&] { return width() == hidden; }));
  set_streamer_mode(false);
  post(WM_OVERLAY_STREAMER_MODE, 0);
  EXPECT_TRUE(wait_until([&] { return width() == plain; }));
}

// Ahead of the battle: one thread with hidden windows that the keys do not reach
// (as if there were no overlay), shown by the first snapshot that asks for it;
// preparing again while it runs starts nothing.
TEST_F(OverlayFixture, AStandbyOverlayWaitsHiddenUntilASnapshotShowsIt) {
  params.snapshot = {};
  ASSERT_TRUE(overlay.prepare(params));
  ASSERT_TRUE(wait_until([] { return overlay_window_count() == 2; }));
  EXPECT_FALSE(::IsWindowVisible(allies()));
  EXPECT_FALSE(::IsWindowVisible(enemies()));
  EXPECT_FALSE(overlay.running());
  EXPECT_FALSE(overlay.post(WM_OVERLAY_VISIBILITY, 1));
  const HANDLE thread = overlay.thread_handle();
  ASSERT_TRUE(overlay.prepare(params));
  EXPECT_EQ(overlay.thread_handle(), thread);

  OverlaySnapshot quiet;
  quiet.in_battle = false;
  EXPECT_FALSE(overlay.show_snapshot(quiet, false));  // taken, still hidden
  // The keys do not reach a standby overlay; a message posted to its thread after
  // the snapshot shows when the snapshot has been handled.
  ASSERT_TRUE(::PostThreadMessageW(::GetThreadId(thread), WM_OVERLAY_NICK_LENGTH, 7, 0));
  ASSERT_TRUE(stored_becomes("max_nick_chars", "7"));
  EXPECT_FALSE(::IsWindowVisible(allies()));

  OverlaySnapshot roster;
  roster.players = parse_overlay_players(kPlayers, config::kWargaming).players;
  roster.statistics_pending = true;
  EXPECT_TRUE(overlay.show_snapshot(roster, true));
  EXPECT_TRUE(wait_until([] { return ::IsWindowVisible(allies()) && ::IsWindowVisible(enemies()); }));
  EXPECT_TRUE(overlay.running());
  EXPECT_EQ(overlay.thread_handle(), thread);
  EXPECT_EQ(overlay_window_count(), 2);
  post(WM_OVERLAY_VISIBILITY, 0);
  EXPECT_TRUE(wait_until([] { return !::IsWindowVisible(allies()); }));
}

}  // namespace
}  // namespace quillfen::overlay
