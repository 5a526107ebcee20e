// The palette of the scheme the player chose, for everything that says good or bad
// outside the value rules: the session line's result, the players met before.
#pragma once

#include "app/overlay/colours.h"

namespace quillfen::overlay {

// The standard scheme until the player can choose one.
inline const Palette& judging_palette() { return palette_of(ColourScheme::standard); }

}  // namespace quillfen::overlay
