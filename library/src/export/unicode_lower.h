// Full Unicode lower-casing, for matching the recording's author against the
// roster's nicknames regardless of case.
#pragma once

#include <string>
#include <string_view>

namespace quillfen::exporting {

// The full lower-case mapping of UTF-8 text: the one-to-many mapping of U+0130
// and the final-sigma rule included, as Unicode's default case conversion
// defines them. Bytes that are not valid UTF-8 are copied unchanged.
std::string to_lower_full(std::string_view utf8);

}  // namespace quillfen::exporting
