// The front end's status lines: on the console (coloured by their words), in the
// debugger output and in log.txt of the application data folder. The battle export
// library appends its own lines to the same log.txt; every write here is an
// operating-system append, so neither side overwrites the other's lines.
// None of these functions fails visibly or throws; a line that cannot be written is lost.
#pragma once

#include <string_view>

namespace quillfen::config {

// Sends "[hh:mm:ss] message" to the debugger output; then, when the process has a
// standard output handle, writes the message alone and CRLF to the console and
// appends the time-stamped line to log.txt. Without a standard output handle only
// the debugger sees the line. Takes the console lock, then the file lock.
void log_message(std::wstring_view message) noexcept;

// Appends "[hh:mm:ss] message" CRLF (UTF-8) to log.txt only. Takes the file lock.
void log_to_file(std::wstring_view message) noexcept;

// Empties log.txt; called once at start, after the application data folder exists.
void reset_log_file() noexcept;

}  // namespace quillfen::config
