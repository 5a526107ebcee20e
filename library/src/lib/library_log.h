// The library's own log: every message of the library goes through log_line.
#pragma once

#include <string_view>

namespace quillfen::library {

// Appends `text` and a line feed to %LOCALAPPDATA%\Quillfen\log.txt, opening and
// closing the file for this one line so that the front end's lines interleave
// cleanly. Without LOCALAPPDATA, or when the file cannot be opened, nothing
// happens; no failure reaches the caller. No time stamp or prefix is added.
void log_line(std::string_view text) noexcept;

}  // namespace quillfen::library
