// The palette of the scheme the player chose, for what says good or bad outside
// the overlay's tables: the console's session line.
#pragma once

#include "app/overlay/colour_scheme_state.h"
#include "app/overlay/colours.h"

namespace quillfen::overlay {

inline const Palette& judging_palette() { return palette_of(current_colour_scheme()); }

}  // namespace quillfen::overlay
