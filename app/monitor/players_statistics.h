// The statistics test of a players file written by the export: a fetch by the
// capture hotkey that brought no statistics is dropped.
#pragma once

#include <string_view>

namespace quillfen::monitor {

// True when the text is a JSON array with at least one object whose "battles",
// "win_rate" or "avg_damage" member is a number.
bool players_have_statistics(std::string_view players_json);

}  // namespace quillfen::monitor
