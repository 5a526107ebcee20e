#include "app/overlay/screen_placement.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>

namespace quillfen::overlay {
namespace {

// A 1920 × 1080 primary monitor with a 40 px taskbar at the bottom.
const MonitorArea kPrimary{{0, 0, 1920, 1080}, {0, 0, 1920, 1040}, 96};
// A 2560 × 1440 monitor right of the primary, and the same left of it.
const MonitorArea kRight{{1920, 0, 4480, 1440}, {1920, 0, 4480, 1440}, 96};
const MonitorArea kLeft{{-2560, -200, 0, 1240}, {-2560, -200, 0, 1240}, 96};
// A 150 % laptop screen above the primary.
const MonitorArea kAbove{{0, -1200, 1920, 0}, {0, -1200, 1920, -48}, 144};

constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();

// The windows are created at (60, 60), 360 × 320, on the primary monitor.
const ScreenRect kNewWindow{60, 60, 420, 380};

struct PlacementCase {
  const char* name;
  std::vector<MonitorArea> monitors;
  std::optional<int> x, y;
  int team;
  ScreenRect expected;
};

TEST(ScreenPlacement, FirstPlaceOfAWindow) {
  const std::vector<MonitorArea> one{kPrimary};
  const PlacementCase cases[] = {
      // One monitor: the places the overlay has always had.
      {"defaults, allies", one, {}, {}, kAlliesTeam, {8, 60, 368, 380}},
      {"defaults, enemies", one, {}, {}, kEnemiesTeam, {1552, 60, 1912, 380}},
      {"enemies by right edge", one, 1900, 100, kEnemiesTeam, {1540, 100, 1900, 420}},
      {"left and above the screen", one, -50, -10, kAlliesTeam, {0, 0, 360, 320}},
      {"beyond right and bottom", one, 5000, 5000, kAlliesTeam, {1560, 720, 1920, 1040}},
      {"only y stored", one, {}, 200, kEnemiesTeam, {1552, 200, 1912, 520}},
      // A second monitor right of the primary is reachable now.
      {"right monitor", {kPrimary, kRight}, 2000, 100, kAlliesTeam, {2000, 100, 2360, 420}},
      {"right monitor, enemies", {kPrimary, kRight}, 4470, 1000, kEnemiesTeam,
       {4110, 1000, 4470, 1320}},
      {"straddling: the monitor it overlaps most", {kPrimary, kRight}, 1800, 100, kAlliesTeam,
       {1920, 100, 2280, 420}},
      // Primary on the right: the other monitor has negative coordinates.
      {"left monitor", {kLeft, kPrimary}, -2500, -150, kAlliesTeam, {-2500, -150, -2140, 170}},
      {"left monitor, enemies", {kPrimary, kLeft}, -10, 30, kEnemiesTeam, {-370, 30, -10, 350}},
      // Above, at 144 DPI: the window is placed at the size it will have there.
      {"monitor above, other DPI", {kPrimary, kAbove}, 100, -1100, kAlliesTeam,
       {100, -1100, 640, -620}},
      {"monitor above, enemies keep their right edge", {kPrimary, kAbove}, 1900, -300,
       kEnemiesTeam, {1360, -528, 1900, -48}},
      // The monitor it was left on is gone: into the nearest one that is there.
      {"vanished right monitor", one, 3000, 200, kAlliesTeam, {1560, 200, 1920, 520}},
      {"vanished left monitor", one, -500, 100, kEnemiesTeam, {0, 100, 360, 420}},
      {"vanished monitor above", {kPrimary, kRight}, 500, -900, kAlliesTeam, {500, 0, 860, 320}},
      // Positions edited by hand come in clamped to the int range; nothing may overflow.
      {"int maximum, allies", one, kMax, kMax, kAlliesTeam, {1560, 720, 1920, 1040}},
      {"int minimum, enemies", one, kMin, kMin, kEnemiesTeam, {0, 0, 360, 320}},
      {"int maximum x, enemies", {kLeft, kPrimary}, kMax, kMin, kEnemiesTeam,
       {1560, 0, 1920, 320}},
      {"int minimum x, allies", {kLeft, kPrimary}, kMin, kMax, kAlliesTeam,
       {-2560, 920, -2200, 1240}},
  };
  for (const PlacementCase& c : cases) {
    StoredPosition stored;
    stored.x = c.x;
    stored.y = c.y;
    const ScreenRect got = place_overlay_window(c.monitors, kNewWindow, 96, stored, c.team);
    EXPECT_EQ(got, c.expected) << c.name << ": got " << got.left << ',' << got.top << ' '
                               << got.right << ',' << got.bottom;
  }
}

TEST(ScreenPlacement, AWindowOnAHighDpiMonitorComingBack) {
  // Created on the 144 DPI monitor above (so 540 × 480), stored on the primary.
  StoredPosition stored;
  stored.x = 1900;
  stored.y = 100;
  const ScreenRect got = place_overlay_window({kPrimary, kAbove}, {60, -1140, 600, -660}, 144,
                                              stored, kEnemiesTeam);
  EXPECT_EQ(got, (ScreenRect{1540, 100, 1900, 420}));
}

TEST(ScreenPlacement, FittingToNewContentKeepsTheOuterEdge) {
  const ScreenRect work = kPrimary.work;
  struct Case {
    const char* name;
    ScreenRect work, current;
    int width, height, team;
    ScreenRect expected;
  } cases[] = {
      {"allies grow to the right", work, {8, 60, 368, 380}, 495, 230, kAlliesTeam,
       {8, 60, 503, 290}},
      {"enemies grow to the left", work, {1540, 100, 1900, 420}, 457, 230, kEnemiesTeam,
       {1443, 100, 1900, 330}},
      {"held inside at the right", work, {1700, 900, 1900, 1000}, 495, 230, kAlliesTeam,
       {1425, 810, 1920, 1040}},
      {"never left of the screen", work, {-5, -3, 300, 200}, 495, 230, kAlliesTeam,
       {0, 0, 495, 230}},
      {"negative coordinates of a left monitor stay", kLeft.work, {-370, 30, -10, 350}, 500,
       230, kEnemiesTeam, {-510, 30, -10, 260}},
      {"taller than the work area keeps its top", work, {8, 60, 368, 380}, 495, 1500,
       kAlliesTeam, {8, 0, 503, 1500}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fit_overlay_window(c.work, c.current, c.width, c.height, c.team), c.expected)
        << c.name;
  }
}

TEST(ScreenPlacement, NearestMonitorIsTheOneOverlappedMostElseTheClosest) {
  const std::vector<MonitorArea> three{kLeft, kPrimary, kRight};
  EXPECT_EQ(nearest_monitor(three, {100, 100, 200, 200}), 1u);
  EXPECT_EQ(nearest_monitor(three, {-100, 100, 200, 200}), 1u);   // more on the primary
  EXPECT_EQ(nearest_monitor(three, {-250, 100, 50, 200}), 0u);    // more on the left one
  EXPECT_EQ(nearest_monitor(three, {1950, 1300, 1950, 1300}), 2u);  // a point
  EXPECT_EQ(nearest_monitor(three, {5000, 0, 5100, 100}), 2u);    // beyond the right one
  EXPECT_EQ(nearest_monitor(three, {-4000, -900, -3900, -800}), 0u);
  EXPECT_EQ(nearest_monitor(three, {100, 1100, 200, 1200}), 1u);  // under the primary
}

}  // namespace
}  // namespace quillfen::overlay
