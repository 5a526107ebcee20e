/*
 * Keeps the scheme in one atomic, standard until first set, so threads need no shared lock.
 */
#include "app/overlay/colour_scheme_state.h"

#include <atomic>

namespace quillfen::overlay {

namespace {
std::atomic<ColourScheme> scheme{ColourScheme::standard};
}  // namespace

ColourScheme current_colour_scheme() { return scheme.load(); }

void set_colour_scheme(ColourScheme value) { scheme.store(value); }

}  // namespace quillfen::overlay
