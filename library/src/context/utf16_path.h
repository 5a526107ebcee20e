// Paths arrive at the library as NUL-terminated UTF-16. They must reach the file
// system unchanged, including an unpaired surrogate (a legal Windows file name),
// so nothing here replaces or rejects a code unit.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace quillfen::context {

// The code units before the terminating NUL. `text` must not be null.
std::u16string_view utf16_until_nul(const char16_t* text) noexcept;

// UTF-16 to generalized UTF-8 ("WTF-8"): well-formed text becomes plain UTF-8;
// an unpaired surrogate becomes its own three-byte sequence, so the conversion
// is lossless and can be reversed.
std::string utf16_to_wtf8(std::u16string_view text);

// The platform path for `text`: the very same code units on Windows; on other
// systems the WTF-8 bytes.
std::filesystem::path path_from_utf16(std::u16string_view text);

}  // namespace quillfen::context
