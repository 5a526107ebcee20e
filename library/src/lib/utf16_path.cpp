/*
 * Measures NUL-terminated UTF-16 text and converts UTF-16 to WTF-8, which is UTF-8 that also
 * admits lone surrogates. Ill-formed text therefore converts without an error.
 */
#include "library/src/lib/utf16_path.h"

#include <cstdint>

namespace quillfen::library {

// The text must be non-null and terminated. The view borrows the caller's buffer and leaves out
// the NUL.
std::u16string_view utf16_until_nul(const char16_t* text) noexcept {
  std::size_t length = 0;
  while (text[length] != u'\0') ++length;
  return {text, length};
}

std::string utf16_to_wtf8(std::u16string_view text) {
  std::string out;
  // Three bytes per unit is the upper bound, since a surrogate pair turns two units into four
  // bytes.
  out.reserve(text.size() * 3);
  for (std::size_t i = 0; i < text.size(); ++i) {
    std::uint32_t cp = text[i];
    const bool high = cp >= 0xD800 && cp <= 0xDBFF;
    if (high && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      // For D83D DE00 this gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
      cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00u);
      ++i;
    }
    // An unpaired surrogate falls through to the three-byte form like any other
    // code point below 0x10000.
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}

}  // namespace quillfen::library
