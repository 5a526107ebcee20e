#include "app/log/log_format.h"

#include "common/utf16.h"

#include <algorithm>
#include <cstdio>

namespace quillfen::logging {

std::uint16_t coloured_attribute(std::uint16_t current, Severity severity) {
  std::uint16_t foreground = 0;
  switch (severity) {
    case Severity::info: return current;
    case Severity::warning: foreground = 0x0E; break;
    case Severity::error: foreground = 0x0C; break;
  }
  return static_cast<std::uint16_t>((current & 0xFFF0) | foreground);
}

std::uint16_t tinted_attribute(std::uint16_t current, LineTint tint) {
  const int r = tint.r, g = tint.g, b = tint.b;
  const int high = std::max({r, g, b});
  const int low = std::min({r, g, b});
  std::uint16_t foreground = 0x0F;  // a grey tint: bright white
  // By hue, not by distance in RGB: a soft green lies nearer the console's cyan
  // than its green, and would read as another kind.
  if (high > 0 && (high - low) * 5 >= high) {
    const double span = high - low;
    double hue = high == r ? 60.0 * (g - b) / span : high == g ? 120.0 + 60.0 * (b - r) / span
                                                               : 240.0 + 60.0 * (r - g) / span;
    if (hue < 0) hue += 360.0;
    // Red, yellow, green, cyan, blue, magenta at every 60 degrees.
    constexpr std::uint16_t kBright[] = {0x0C, 0x0E, 0x0A, 0x0B, 0x09, 0x0D};
    foreground = kBright[static_cast<int>((hue + 30.0) / 60.0) % 6];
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

}  // namespace quillfen::logging
