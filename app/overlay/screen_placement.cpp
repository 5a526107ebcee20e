#include "app/overlay/screen_placement.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace quillfen::overlay {

namespace {

std::int64_t overlap_area(const ScreenRect& a, const ScreenRect& b) {
  const std::int64_t w = std::int64_t{std::min(a.right, b.right)} - std::max(a.left, b.left);
  const std::int64_t h = std::int64_t{std::min(a.bottom, b.bottom)} - std::max(a.top, b.top);
  return w > 0 && h > 0 ? w * h : 0;
}

// Squared distance between two rectangles; 0 when they touch or overlap.
std::int64_t distance_squared(const ScreenRect& a, const ScreenRect& b) {
  auto gap = [](int low_a, int high_a, int low_b, int high_b) -> std::int64_t {
    if (high_a < low_b) return std::int64_t{low_b} - high_a;
    if (high_b < low_a) return std::int64_t{low_a} - high_b;
    return 0;
  };
  const std::int64_t dx = gap(a.left, a.right, b.left, b.right);
  const std::int64_t dy = gap(a.top, a.bottom, b.top, b.bottom);
  return dx * dx + dy * dy;
}

int convert_dpi(int length, int from_dpi, int to_dpi) {
  if (from_dpi <= 0 || to_dpi <= 0 || from_dpi == to_dpi) return length;
  return static_cast<int>(std::lround(static_cast<double>(length) * to_dpi / from_dpi));
}

struct Anchor {
  int x, y;
};

// Far beyond any virtual screen (Windows keeps it within 16-bit coordinates), yet
// far from the int limits, so that a window's edges can be computed from a stored
// value that was edited by hand to anything at all.
constexpr int kFarthestStored = 1 << 24;

int within_reach(int stored) { return std::clamp(stored, -kFarthestStored, kFarthestStored); }

// Top-left of a width-wide window from the stored position or the defaults.
Anchor anchor(const StoredPosition& stored, const ScreenRect& home_work, int width, int team) {
  const bool allies = team == kAlliesTeam;
  int x = 0;
  if (stored.x) {
    const int edge = within_reach(*stored.x);
    x = allies ? edge : edge - width;
  } else {
    x = allies ? home_work.left + 8 : home_work.right - width - 8;
  }
  const int y = stored.y ? within_reach(*stored.y) : home_work.top + 60;
  return {x, y};
}

}  // namespace

std::size_t nearest_monitor(const std::vector<MonitorArea>& monitors, const ScreenRect& rect) {
  std::size_t best = 0;
  std::int64_t best_overlap = -1;
  for (std::size_t i = 0; i < monitors.size(); ++i) {
    const std::int64_t overlap = overlap_area(monitors[i].bounds, rect);
    if (overlap > best_overlap) {
      best_overlap = overlap;
      best = i;
    }
  }
  if (best_overlap > 0) return best;
  // An empty rectangle (a point) or one beside every monitor: the closest one.
  std::int64_t best_distance = -1;
  for (std::size_t i = 0; i < monitors.size(); ++i) {
    const std::int64_t d = distance_squared(monitors[i].bounds, rect);
    if (best_distance < 0 || d < best_distance) {
      best_distance = d;
      best = i;
    }
  }
  return best;
}

ScreenRect keep_inside(const ScreenRect& work, int x, int y, int width, int height) {
  x = std::max(std::min(x, work.right - width), work.left);
  y = std::max(std::min(y, work.bottom - height), work.top);
  return {x, y, x + width, y + height};
}

ScreenRect place_overlay_window(const std::vector<MonitorArea>& monitors,
                                const ScreenRect& current, int current_dpi,
                                const StoredPosition& stored, int team) {
  const MonitorArea& home = monitors[nearest_monitor(monitors, current)];
  int width = current.width(), height = current.height();
  Anchor at = anchor(stored, home.work, width, team);
  const MonitorArea& target =
      monitors[nearest_monitor(monitors, {at.x, at.y, at.x + width, at.y + height})];
  if (target.dpi != current_dpi) {
    // The system redraws a per-monitor-aware window at the new monitor's DPI; place
    // it with the size it will have there, so the enemies window keeps its right edge.
    width = convert_dpi(width, current_dpi, target.dpi);
    height = convert_dpi(height, current_dpi, target.dpi);
    at = anchor(stored, home.work, width, team);
  }
  return keep_inside(target.work, at.x, at.y, width, height);
}

ScreenRect fit_overlay_window(const ScreenRect& work, const ScreenRect& current, int width,
                              int height, int team) {
  const int x = team == kAlliesTeam ? current.left : current.right - width;
  return keep_inside(work, x, current.top, width, height);
}

}  // namespace quillfen::overlay
