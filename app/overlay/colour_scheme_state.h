// The colour scheme in use: one value for the whole process, set by the main thread
// (start-up from config.json, the settings row) and read by whatever says good or
// bad: every overlay paint (TextContext::scheme), the console's lines and the
// history page. Like streamer mode it is no start parameter, so that a switch made
// while a new battle restarts the overlay is never lost between the two threads.
#pragma once

#include "app/overlay/colours.h"

namespace quillfen::overlay {

ColourScheme current_colour_scheme();

// Then post WM_OVERLAY_COLOUR_SCHEME so that a running overlay repaints at once.
void set_colour_scheme(ColourScheme scheme);

}  // namespace quillfen::overlay
