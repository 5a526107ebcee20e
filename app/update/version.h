// Version texts "major.minor.patch" and their order.
#pragma once

#include <string_view>

namespace quillfen::update {

struct Version {
  int major = 0;
  int minor = 0;
  int patch = 0;
  friend auto operator<=>(const Version&, const Version&) = default;
};

// The program's own version.
std::string_view built_in_version();

// Reads the text like a formatted input stream: leading blanks and a sign are
// accepted, reading stops at the first character that does not fit, and whatever
// follows the numbers is ignored. "1.8" is 1.8.0, "1.7.1-beta" is 1.7.1, and a
// text that does not start with a number ("v1.8.0", "") is 0.0.0.
Version parse_version(std::string_view text);

// -1, 0 or 1 as a's version is below, equal to or above b's.
int compare_versions(std::string_view a, std::string_view b);

}  // namespace quillfen::update
