// The platform side of log_message: clock, debugger output and console.
#pragma once

#include "app/log/log_format.h"

#include <functional>
#include <string_view>

namespace quillfen::logging {

struct LocalTime {
  unsigned year = 0;
  unsigned month = 0;
  unsigned day = 0;
  unsigned hour = 0;
  unsigned minute = 0;
  unsigned second = 0;
};

LocalTime local_time_now() noexcept;

// Hands `text` to an attached debugger (nothing where there is none).
void write_debugger_output(std::wstring_view text) noexcept;

// True when the process has a standard output handle to write lines to.
bool has_standard_output() noexcept;

// Writes `message` and CRLF to the console, in the colour of `severity` (none for
// info) with its tinted opening in a colour of its own, and restores the previous
// attribute afterwards. Failures of the console calls themselves are ignored.
void write_console_line(std::wstring_view message, Severity severity, LineTint tint = {}) noexcept;

// What log_message uses to put a line on the console: write_console_line unless a
// test has put something else in its place. Returns the one it replaces.
using ConsoleWriter =
    std::function<void(std::wstring_view message, Severity severity, LineTint tint)>;
ConsoleWriter replace_console_writer(ConsoleWriter writer);

}  // namespace quillfen::logging
