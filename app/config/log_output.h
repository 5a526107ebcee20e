// The platform side of log_message: clock, debugger output and console.
#pragma once

#include "app/config/log_format.h"

#include <string_view>

namespace quillfen::config {

struct LocalTime {
  unsigned hour = 0;
  unsigned minute = 0;
  unsigned second = 0;
};

LocalTime local_time_now() noexcept;

// Hands `text` to an attached debugger (nothing where there is none).
void write_debugger_output(std::wstring_view text) noexcept;

// Writes `message` and CRLF to the console, in `colour` when it is not unchanged,
// and restores the previous attribute afterwards. False when the process has no
// standard output handle; failures of the console calls themselves are ignored.
bool write_console_line(std::wstring_view message, LogColour colour) noexcept;

}  // namespace quillfen::config
