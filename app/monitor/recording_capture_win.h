// Copying the battle recording that the game is still writing into the working
// folder, and the housekeeping of the files that copying and exporting leave there.
//
// Working-folder names: data_{n}.wotreplay (a captured copy), data_{n}.wotreplay.tmp
// (the copy while it is written) and players_{n}.json (a players file), where {n} is
// timestamp_ms_string(). None of these operations takes a lock: an abandoned fetch
// still ending and the fetch of the next battle may run them at once, the
// millisecond names keep their files apart, and the recordings themselves are only
// read.
#pragma once

#include <windows.h>

#include <atomic>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

#include "common/owners.h"

namespace quillfen::monitor {

// Milliseconds since 1601-01-01 UTC in decimal, taken now.
std::wstring timestamp_ms_string();

// Asks for the backup and restore privileges, which let an administrator read files
// that the game's ACLs would refuse. An ordinary account does not get them and
// nothing else changes. True when the request went through.
bool enable_backup_privileges();

// Opens a file for reading with full sharing, so that the game may go on writing,
// renaming or deleting it while we read. Invalid handle on failure.
UniqueFileHandle open_recording_shared(const std::filesystem::path& path);

// Copies the recording at `source` into `working_folder` as data_{n}.wotreplay and
// returns its path. `source` is a recording folder (its data.wotreplay, else
// data.replay, copied as far as the game has written it, after waiting up to 15 s
// for the first 8 bytes; the copy must begin with the recording magic) or a
// finished archive (copied whole; see copy_finished_archive). A failed capture
// leaves no data_{n}.wotreplay behind and, for a folder, says why on the console
// (archives fail silently). Once `abandoned` (may be null) is set, the waits for the
// first bytes and for a readable file end at once and the capture fails.
std::optional<std::filesystem::path> capture_recording(const std::filesystem::path& source,
                                                       const std::filesystem::path& working_folder,
                                                       const std::atomic<bool>* abandoned = nullptr);

// Copies the open archive file as it is to `destination`, through destination +
// ".tmp", and keeps the copy only when the library reads a roster out of it as the
// export reads it (quillfen_recording_has_roster): the export reads the archive itself. An
// archive the game is still writing has no end record and is refused. False when it
// is refused, `abandoned` (may be null) is set, or a file operation fails.
bool copy_finished_archive(HANDLE archive, const std::filesystem::path& destination,
                           const std::atomic<bool>* abandoned = nullptr);

// Moves `temporary` over `destination` (copying and deleting when a move is refused).
bool finalize_capture(const std::filesystem::path& temporary,
                      const std::filesystem::path& destination);

// Deletes the copies of recordings in `folder`: every data_*.wotreplay and every
// *.wotreplay.tmp, any case.
void remove_working_copies(const std::filesystem::path& folder);


}  // namespace quillfen::monitor
