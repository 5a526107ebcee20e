// The players file: the export's only product, read by the front end and the
// overlay. Its bytes are a contract, so formatting and writing live here alone.
//
// Layout: a JSON array, two spaces per level, one member per line, line feeds
// only, no byte-order mark, and one line feed after the closing bracket. Members
// appear in a fixed order; absent optional members are left out, except
// avg_damage and tank_id, which are written as null.
#pragma once

#include "library/src/export/player_record.h"

#include <filesystem>
#include <string>

namespace quillfen::exporting {

// The complete file text, final line feed included.
std::string format_players_file(const PlayersList& players);

// Writes format_players_file(players) to `path`, replacing an existing file.
// The text goes to a temporary file beside the target that is then moved over
// it, so readers see either the old file or the whole new one, never a part.
// Returns false (and leaves any earlier file untouched) on any failure.
[[nodiscard]] bool write_players_file(const std::filesystem::path& path,
                                      const PlayersList& players);

}  // namespace quillfen::exporting
