// Case folding of ASCII letters only, for texts that compare without regard to
// case in ASCII alone: charset labels, header names, nicknames in the manifest.
// Every byte outside A-Z, UTF-8 included, stays as it is.
#pragma once

#include <cstddef>
#include <string_view>

namespace quillfen::ascii {

constexpr char to_lower(char c) noexcept {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

constexpr bool equal_ignoring_case(std::string_view a, std::string_view b) noexcept {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (to_lower(a[i]) != to_lower(b[i])) return false;
  }
  return true;
}

}  // namespace quillfen::ascii
