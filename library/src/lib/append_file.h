// Appending one record to a file shared with other writers.
#pragma once

#include <filesystem>
#include <string_view>

namespace quillfen::library {

// Appends `bytes` with a single operating-system append (FILE_APPEND_DATA on
// Windows, O_APPEND elsewhere), creating the file if needed. The front end's log
// writes the same log.txt from other threads; a true append puts each record at
// the end as it stands at that moment, where a seek-then-write could land on top
// of a line another writer appended in between. Returns false on any failure.
bool append_to_file(const std::filesystem::path& file, std::string_view bytes) noexcept;

}  // namespace quillfen::library
