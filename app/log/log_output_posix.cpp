#include "app/log/log_output.h"

#include <cstdio>
#include <ctime>

namespace quillfen::logging {

LocalTime local_time_now() noexcept {
  const std::time_t now = std::time(nullptr);
  std::tm parts{};
  if (::localtime_r(&now, &parts) == nullptr) return {};
  return {static_cast<unsigned>(parts.tm_year + 1900), static_cast<unsigned>(parts.tm_mon + 1),
          static_cast<unsigned>(parts.tm_mday), static_cast<unsigned>(parts.tm_hour), static_cast<unsigned>(parts.tm_min),
          static_cast<unsigned>(parts.tm_sec)};
}

// Native builds have no debugger channel of this kind.
void write_debugger_output(std::wstring_view) noexcept {}

bool has_standard_output() noexcept { return true; }

// Native builds serve tools and tests: the message goes to standard output as UTF-8,
// uncoloured.
void write_console_line(std::wstring_view message, Severity, LineTint) noexcept {
  try {
    std::string line = to_utf8(message);
    line += "\r\n";
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fflush(stdout);
  } catch (...) {
  }
}

}  // namespace quillfen::logging
