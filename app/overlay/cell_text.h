// The overlay's cell texts in UTF-16: its width limits count UTF-16 units on
// every platform. Invalid UTF-8 becomes U+FFFD, as the system conversion does.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quillfen::overlay {

std::u16string utf8_to_utf16(std::string_view utf8);
std::u16string ascii_to_utf16(std::string_view ascii);

// `text` cut to `limit` units with "..." appended when it is longer.
std::u16string ellipsized(std::u16string text, std::size_t limit);

}  // namespace quillfen::overlay
