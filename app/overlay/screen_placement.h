// Where the overlay windows go on a desktop of one or more monitors. Pure rules:
// the caller passes the monitor list (bounds, work area, DPI), so every layout can
// be tested without the monitors themselves. Coordinates are virtual-screen
// pixels; monitors left of or above the primary one have negative coordinates.
#pragma once

#include <cstddef>
#include <vector>

#include "app/overlay/overlay_settings.h"
#include "app/overlay/team_table.h"

namespace quillfen::overlay {

struct ScreenRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  int width() const { return right - left; }
  int height() const { return bottom - top; }
  friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

struct MonitorArea {
  ScreenRect bounds;  // the whole monitor
  ScreenRect work;    // without the taskbar and docked bars
  int dpi = 96;
};

// The monitor a rectangle belongs to, as the system's "nearest" rule has it: the
// one it overlaps most, else the one closest to it. Index into `monitors`, which
// must not be empty.
std::size_t nearest_monitor(const std::vector<MonitorArea>& monitors, const ScreenRect& rect);

// Moves a width × height window at (x, y) the least distance that puts it inside
// `work`; a window larger than the work area keeps its left or top edge there.
ScreenRect keep_inside(const ScreenRect& work, int x, int y, int width, int height);

// The first place of a window (team kAlliesTeam or kEnemiesTeam) that stands at
// `current`, drawn at `current_dpi`. A stored x is the allies window's left edge or
// the enemies window's right edge; a missing coordinate takes the default of the
// window's own monitor (8 px from the left or right of its work area, 60 px below
// its top). The window then goes into the work area of the monitor nearest to that
// place - a monitor that is gone gives way to the nearest remaining one - with its
// size converted to that monitor's DPI. `monitors` must not be empty.
ScreenRect place_overlay_window(const std::vector<MonitorArea>& monitors,
                                const ScreenRect& current, int current_dpi,
                                const StoredPosition& stored, int team);

// Where a window goes when its content makes it width × height: the allies window
// keeps its left edge, the enemies window its right edge, both their top; then it
// is kept inside `work`, the work area of the monitor the window is on.
ScreenRect fit_overlay_window(const ScreenRect& work, const ScreenRect& current, int width,
                              int height, int team);

}  // namespace quillfen::overlay
