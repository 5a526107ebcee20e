// UTF-8 validation for texts taken from recordings.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace quillfen::recording {

// True when `bytes` is well-formed UTF-8: shortest forms only, no code points above
// U+10FFFF, and no surrogates unless `allow_surrogates` (Python's "surrogatepass",
// which pickled text may use).
bool is_valid_utf8(std::span<const std::byte> bytes, bool allow_surrogates = false) noexcept;
bool is_valid_utf8(std::string_view text, bool allow_surrogates = false) noexcept;

}  // namespace quillfen::recording
