/*
 * Walks the input one sequence at a time: the lead byte fixes the length and the smallest allowed
 * code point, then the continuation bytes are folded in and the result is range-checked. Empty
 * input is valid.
 */
#include "library/src/recording/utf8.h"

#include <cstdint>

namespace quillfen::recording {

bool is_valid_utf8(std::span<const std::byte> bytes, bool allow_surrogates) noexcept {
  const std::size_t n = bytes.size();
  std::size_t i = 0;
  auto at = [&](std::size_t k) { return static_cast<std::uint8_t>(bytes[k]); };
  while (i < n) {
    const std::uint8_t b0 = at(i);
    if (b0 < 0x80) {
      ++i;
      continue;
    }
    std::size_t len = 0;
    std::uint32_t cp = 0;
    std::uint32_t min = 0;
    if ((b0 & 0xE0) == 0xC0) {
      len = 2, cp = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
      len = 3, cp = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
      len = 4, cp = b0 & 0x07, min = 0x10000;
    } else {
      return false;
    }
    // Guards the reads below: a three-byte lead with two bytes left is refused here.
    if (n - i < len) return false;
    for (std::size_t k = 1; k < len; ++k) {
      const std::uint8_t b = at(i + k);
      if ((b & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (b & 0x3F);
    }
    // The minimum catches overlong forms: C0 80 decodes to 0, below 0x80. F4 90 80 80 gives
    // 0x110000 and is too large.
    if (cp < min || cp > 0x10FFFF) return false;
    if (!allow_surrogates && cp >= 0xD800 && cp <= 0xDFFF) return false;
    i += len;
  }
  return true;
}

bool is_valid_utf8(std::string_view text, bool allow_surrogates) noexcept {
  return is_valid_utf8(std::as_bytes(std::span<const char>(text.data(), text.size())),
                       allow_surrogates);
}

}  // namespace quillfen::recording
