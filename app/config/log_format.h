// The pure parts of the log: line layout, colour choice, UTF-8 encoding.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quillfen::config {

enum class LogColour { unchanged, light_red, yellow, light_green };

// Colour of a message by its words (exact, case-sensitive substrings): any error
// word wins over any warning word, which wins over any success word.
LogColour message_colour(std::wstring_view message);

// A console attribute with the background half of `current` kept and the
// foreground replaced by the colour's (0x0C, 0x0E, 0x0A); `current` when unchanged.
std::uint16_t coloured_attribute(std::uint16_t current, LogColour colour);

// "[hh:mm:ss] message".
std::wstring format_log_line(unsigned hour, unsigned minute, unsigned second,
                             std::wstring_view message);

// UTF-8 of a wide text (UTF-16 where wchar_t has 16 bits, UTF-32 elsewhere);
// unpaired surrogates and other invalid units become U+FFFD, as the system's own
// conversion does.
std::string to_utf8(std::wstring_view text);

}  // namespace quillfen::config
