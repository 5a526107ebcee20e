// UTF-16 code units and whole-string conversions between UTF-16 and UTF-8.
// Wide strings are UTF-16 on Windows; where wchar_t has 32 bits (the native
// build) each unit is a whole code point, and the same functions serve it.
#pragma once

#include "common/utf8.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace quillfen::unicode {

constexpr char32_t combine_surrogates(char32_t high, char32_t low) noexcept {
  return 0x10000 + ((high - 0xD800) << 10) + (low - 0xDC00);
}

// Appends `code_point` (at most U+10FFFF) to a string of 16-bit units as one unit
// or a surrogate pair; to a string of wider units as one unit.
template <typename String>
void append_utf16(char32_t code_point, String& out) {
  using Unit = typename String::value_type;
  if (sizeof(Unit) == 2 && code_point >= 0x10000) {
    code_point -= 0x10000;
    out.push_back(static_cast<Unit>(0xD800 + (code_point >> 10)));
    out.push_back(static_cast<Unit>(0xDC00 + (code_point & 0x3FF)));
  } else {
    out.push_back(static_cast<Unit>(code_point));
  }
}

// What becomes of a surrogate that is not part of a pair: U+FFFD, so that the
// result is valid UTF-8, or its own three-byte form (WTF-8), so that nothing is lost.
enum class LoneSurrogates { replace, keep };

// UTF-16 (or one code point per unit, see above) to UTF-8. A unit above U+10FFFF,
// possible only with 32-bit units, becomes U+FFFD.
template <typename Char>
std::string utf16_to_utf8(std::basic_string_view<Char> units, LoneSurrogates lone) {
  std::string out;
  out.reserve(units.size());
  for (std::size_t i = 0; i < units.size(); ++i) {
    auto unit = static_cast<char32_t>(units[i]);
    if (is_high_surrogate(unit) && i + 1 < units.size() &&
        is_low_surrogate(static_cast<char32_t>(units[i + 1]))) {
      append_utf8(combine_surrogates(unit, static_cast<char32_t>(units[++i])), out);
      continue;
    }
    if (unit > max_code_point || (is_surrogate(unit) && lone == LoneSurrogates::replace)) {
      unit = replacement_character;
    }
    append_utf8(unit, out);
  }
  return out;
}

// UTF-8 to a UTF-16 string (std::u16string, or std::wstring, see above); each
// ill-formed read (see IllFormed) becomes one U+FFFD.
template <typename String>
String utf8_to_utf16(std::string_view bytes, IllFormed ill_formed) {
  String out;
  out.reserve(bytes.size());
  std::size_t at = 0;
  while (at < bytes.size()) {
    const Utf8Read read = read_utf8(bytes, at, ill_formed);
    append_utf16(read.well_formed ? read.code_point : replacement_character, out);
    at += read.length;
  }
  return out;
}

}  // namespace quillfen::unicode
