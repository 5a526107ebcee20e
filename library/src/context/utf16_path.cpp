/*
 * Measures NUL-terminated UTF-16 without copying it, and converts UTF-16 to bytes with unpaired
 * surrogates kept.
 */
#include "library/src/context/utf16_path.h"

#include "common/utf16.h"

namespace quillfen::context {

std::u16string_view utf16_until_nul(const char16_t* text) noexcept {
  std::size_t length = 0;
  while (text[length] != u'\0') ++length;
  return {text, length};
}

std::string utf16_to_wtf8(std::u16string_view text) {
  return unicode::utf16_to_utf8(text, unicode::LoneSurrogates::keep);
}

}  // namespace quillfen::context
