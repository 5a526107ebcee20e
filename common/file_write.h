// Writing to files that are already open, and appending to files that other
// writers share (log.txt, which the front end and the export library both append
// to).
#pragma once

#include <filesystem>
#include <string_view>

namespace quillfen {

// An open file as the operating system names it: a HANDLE on Windows, a file
// descriptor elsewhere.
#ifdef _WIN32
using NativeFile = void*;
#else
using NativeFile = int;
#endif

// Writes every byte of `bytes` at the file's current position. One system write
// may take only part of a buffer (and on Windows takes at most 4 GiB), so this
// writes until nothing is left; an interrupted write is repeated. False when a
// write fails or makes no progress; how much was written is then unknown.
[[nodiscard]] bool write_all(NativeFile file, std::string_view bytes) noexcept;

// Opens `path` for appending at the operating-system level (created when
// missing, shared with every other reader and writer), writes `bytes` at the end
// of the file as it stands at that moment and closes it again. Another writer's
// appends are never overwritten: a seek-then-write could land on top of a line
// appended in between. Appends of this process are serialised (append_lock.h).
// False when the file cannot be opened or not every byte was written.
[[nodiscard]] bool append_to_file(const std::filesystem::path& path,
                                  std::string_view bytes) noexcept;

}  // namespace quillfen
