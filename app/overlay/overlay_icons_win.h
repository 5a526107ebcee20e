// The overlay's PNG icons, decoded lazily from the executable's resources with GDI+
// and kept for the life of the process (later overlay threads reuse them). Only
// overlay threads call these, and at most one overlay thread runs at a time, so the
// process-wide tables need no lock.
#pragma once

#include "app/overlay/gdiplus_include_win.h"

namespace quillfen::overlay {

enum class HeaderIcon { player = 0, battle = 1, tank = 2, winrate = 3, damage = 4 };

// Starts GDI+ and loads every icon not loaded yet, tracing to log.txt. Called by
// the painter before a table header is drawn; slots that failed are retried.
void ensure_overlay_icons();

// Each may be null (missing resource, failed decode).
Gdiplus::Image* platoon_icon(int number);  // 1..3
Gdiplus::Image* gunmark_icon(int marks);   // 1..3
Gdiplus::Image* header_icon(HeaderIcon which);
bool gdiplus_started();

// Draws `image` as a size × size square centred in the cell; nothing when the
// image is missing or GDI+ did not start.
void draw_icon_centered(HDC dc, Gdiplus::Image* image, int x, int y, int cell_width,
                        int cell_height, int size);
// Draws `image` into the rectangle with high-quality scaling; false when nothing
// was drawn.
bool draw_icon_at(HDC dc, Gdiplus::Image* image, int x, int y, int width, int height);

}  // namespace quillfen::overlay
