#include "app/log/log_format.h"

#include "common/utf16.h"

#include <cstdio>

namespace quillfen::config {

std::uint16_t coloured_attribute(std::uint16_t current, Severity severity) {
  std::uint16_t foreground = 0;
  switch (severity) {
    case Severity::info: return current;
    case Severity::warning: foreground = 0x0E; break;
    case Severity::error: foreground = 0x0C; break;
  }
  return static_cast<std::uint16_t>((current & 0xFFF0) | foreground);
}

std::wstring format_log_line(unsigned hour, unsigned minute, unsigned second,
                             std::wstring_view message) {
  char stamp[40];
  std::snprintf(stamp, sizeof stamp, "[%02u:%02u:%02u] ", hour, minute, second);
  std::wstring line(stamp, stamp + std::char_traits<char>::length(stamp));
  line.append(message);
  return line;
}

std::string to_utf8(std::wstring_view text) {
  return unicode::utf16_to_utf8(text, unicode::LoneSurrogates::replace);
}

}  // namespace quillfen::config
