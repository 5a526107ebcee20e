// The pure parts of the log: line layout, colour, UTF-8 encoding.
#pragma once

#include "app/log/log_severity.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace quillfen::logging {

// The console attribute of a line of `severity`: the background half of `current`
// kept and the foreground replaced by light red (0x0C) for an error or yellow (0x0E)
// for a warning; `current` itself for info.
std::uint16_t coloured_attribute(std::uint16_t current, Severity severity);

// The console attribute of a tinted stretch: the background half of `current` kept
// and the foreground the bright console colour nearest to the tint's RGB.
std::uint16_t tinted_attribute(std::uint16_t current, LineTint tint);

// "[hh:mm:ss] message".
std::wstring format_log_line(unsigned hour, unsigned minute, unsigned second,
                             std::wstring_view message);

// UTF-8 of a wide text (UTF-16 where wchar_t has 16 bits, UTF-32 elsewhere);
// unpaired surrogates and other invalid units become U+FFFD, as the system's own
// conversion does.
std::string to_utf8(std::wstring_view text);

}  // namespace quillfen::logging
