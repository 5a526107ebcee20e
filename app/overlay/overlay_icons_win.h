// The overlay's PNG icons, decoded lazily from the executable's resources with GDI+
// and kept for the life of the process (later overlay threads reuse them). Only
// overlay threads call these, and at most one overlay thread runs at a time, so the
// process-wide tables need no lock.
#pragma once

#include "app/overlay/gdiplus_include_win.h"
#include "app/overlay/window_layout.h"

namespace quillfen::overlay {

// Starts GDI+ and loads every icon not loaded yet, tracing to log.txt. Called by
// the painter before a table header is drawn; slots that failed are retried.
void ensure_overlay_icons();

// An icon: the resource id of its original picture and the decoded original, which
// may be null (missing resource, failed decode). Drawing uses the stored picture
// nearest to the drawn size (icon_choice.h), the original among them.
struct Icon {
  int resource_id = 0;  // 0: no such icon
  Gdiplus::Image* original = nullptr;
};
Icon platoon_icon(int number);  // 1..3
Icon gunmark_icon(int marks);   // 1..3
Icon header_icon(HeaderIcon which);
bool gdiplus_started();

// Draws the icon into the rectangle; false when nothing was drawn.
bool draw_icon_at(HDC dc, Icon icon, int x, int y, int width, int height);

}  // namespace quillfen::overlay
