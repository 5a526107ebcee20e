// The game's recording folders: recognising them by name, choosing the active one
// among several (and removing stale ones), and telling whether a battle recording
// is present under a watched path.
//
// All operations are safe to call from several threads at once; none takes a lock.
// Failures of the file system (missing folders, entries that cannot be read) are
// answered as "nothing found" and never thrown.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace quillfen::monitor {

// True for a folder name (UTF-8, compared byte-wise) of one of the three shapes
// the game gives its recording folders:
//   "recording___<nick>__.wotbreplay..." (at least 26 bytes),
//   "recording_<nick>.wotbreplay"        (at least 22 bytes),
//   "recording_<nick>.tbreplay"          (at least 20 bytes).
bool is_recording_folder_name(std::string_view name);

// The recording folder of the battle in progress inside `replays_folder`, if any.
// When several recording folders exist, every one but the one written most
// recently (closest to now) is deleted with its content first; the game leaves
// stale ones behind after crashes. A folder holding a data file is preferred;
// otherwise the most recently written one is returned.
std::optional<std::filesystem::path> find_active_recording_folder(
    const std::filesystem::path& replays_folder);

// What one listing of a replays folder finds: the recording folder of the battle
// in progress (as find_active_recording_folder chooses it, stale folders removed)
// and whether it holds a data file. Nothing found when the folder is missing.
struct ReplaysFolderScan {
  std::optional<std::filesystem::path> active;
  bool present = false;
};
ReplaysFolderScan scan_replays_folder(const std::filesystem::path& replays_folder);

// Whether a battle recording exists under `watched`, which is a finished recording
// archive (a regular file), one recording folder, or the replays folder (searched
// with find_active_recording_folder, cleanup included).
bool recording_present(const std::filesystem::path& watched);

// Milliseconds since 1970-01-01 UTC of the path's last write, 0 when unreadable.
long long last_write_ms(const std::filesystem::path& path);

}  // namespace quillfen::monitor
