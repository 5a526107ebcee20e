// What the overlay asks the system about screens: the DPI a window is drawn at,
// the monitors with their work areas, and the work area of the monitor a window
// is on. The rules that use the answers are in screen_placement.h.
#pragma once

#include <windows.h>

#include <vector>

#include "app/overlay/screen_placement.h"

namespace quillfen::overlay {

// The DPI of the window's monitor as the system scales it for this per-monitor
// aware program (GetDpiForWindow, Windows 10 1607 and later); on older systems the
// DPI of the window's device context; 96 when neither answers.
int window_dpi(HWND window);

// Every monitor of the desktop, primary or not, with its work area and DPI.
std::vector<MonitorArea> desktop_monitors();

// The work area of the monitor nearest to `rect`.
ScreenRect work_area_near(const RECT& rect);

ScreenRect screen_rect(const RECT& rect);

}  // namespace quillfen::overlay
