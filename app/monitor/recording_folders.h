// The game's recording folders: recognising them by name, choosing the active one
// among several, removing stale ones when asked, and telling whether a battle
// recording is present under a watched path.
//
// All operations are safe to call from several threads at once; none takes a lock.
// Failures of the file system (missing folders, entries that cannot be read) are
// answered as "nothing found" and never thrown.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace quillfen::monitor {

// True for a folder name (UTF-8, compared byte-wise) of one of the three shapes
// the game gives its recording folders:
//   "recording___<nick>__.wotbreplay..." (at least 26 bytes),
//   "recording_<nick>.wotbreplay"        (at least 22 bytes),
//   "recording_<nick>.tbreplay"          (at least 20 bytes).
bool is_recording_folder_name(std::string_view name);

// What one listing of a replays folder finds, touching nothing: the recording
// folder of the battle in progress and whether it holds a data file, and the stale
// recording folders beside it. The game leaves folders of crashed or aborted
// battles behind; of several, only the one written most recently (closest to now)
// can belong to the battle that is loading, and the others are stale (none when
// the listing failed part-way). Nothing found when the folder is missing.
struct ReplaysFolderScan {
  std::optional<std::filesystem::path> active;
  bool present = false;
  std::vector<std::filesystem::path> stale;
};
ReplaysFolderScan scan_replays_folder(const std::filesystem::path& replays_folder);

// scan_replays_folder's active folder.
std::optional<std::filesystem::path> find_active_recording_folder(
    const std::filesystem::path& replays_folder);

// Deletes the stale folders a scan found, with their content, and says so in
// log.txt. A folder that cannot be deleted now is found stale again by a later scan.
void remove_stale_recording_folders(const std::vector<std::filesystem::path>& stale);

// Whether a battle recording exists under `watched`, which is a finished recording
// archive (a regular file), one recording folder, or the replays folder (as
// scan_replays_folder finds it).
bool recording_present(const std::filesystem::path& watched);

// Milliseconds since 1970-01-01 UTC of the path's last write, 0 when unreadable.
long long last_write_ms(const std::filesystem::path& path);

}  // namespace quillfen::monitor
