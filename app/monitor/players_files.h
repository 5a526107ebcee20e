// The players files of the working folder: one per export, named
// players_<milliseconds>.json. The battle flow decides which one is the battle's;
// these are the file operations behind its actions.
#pragma once

#include <filesystem>
#include <optional>

#include "app/monitor/battle_flow.h"

namespace quillfen::monitor {

// Size and write time now; nothing when the file cannot be looked at (or the path
// is empty).
std::optional<FileStamp> players_file_stamp(const std::filesystem::path& players_file);

// Deletes every players_*.json of `folder` except `keep` (the same file, by volume
// and file identity, or by name when an identity cannot be read), and every
// leftover *.wotreplay.tmp. Windows only: the identity is the file system's.
void purge_players_files(const std::filesystem::path& folder,
                         const std::optional<std::filesystem::path>& keep);

}  // namespace quillfen::monitor
