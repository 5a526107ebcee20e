// What the fetch flows read and change in a players file written by the export:
// whether it carries statistics, and the mark on the recording's author.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quillfen::monitor {

// True when the text is a JSON array with at least one object whose "battles",
// "win_rate" or "avg_damage" member is a number.
bool players_have_statistics(std::string_view players_json);

// The players file with "is_author": true set on the first player whose nickname
// matches `author` after normalize_nick, written in the players-file layout.
// Nothing when the file must stay as it is: not an array, someone already marked,
// or no nickname matches.
std::optional<std::string> mark_author(std::string_view players_json, std::string_view author);

}  // namespace quillfen::monitor
