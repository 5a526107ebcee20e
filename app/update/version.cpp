/*
 * Turns version texts into three numbers through a classic-locale stream and orders them by those
 * numbers, major first.
 */
#include "app/update/version.h"

#include <locale>
#include <sstream>
#include <string>

#include "quillfen/build_settings.h"

namespace quillfen::update {

std::string_view built_in_version() { return build_settings::version; }

Version parse_version(std::string_view text) {
  std::istringstream in{std::string(text)};
  in.imbue(std::locale::classic());  // no digit grouping from the user's locale
  Version v;
  if (!(in >> v.major)) return {};
  if (in.peek() != '.') return v;
  in.get();
  if (!(in >> v.minor)) return {v.major, 0, 0};
  if (in.peek() != '.') return v;
  in.get();
  // An overflowing number leaves the largest int behind, not zero, so a failed read is reset:
  // "1.2.99999999999" gives 1.2.0.
  if (!(in >> v.patch)) v.patch = 0;
  return v;
}

int compare_versions(std::string_view a, std::string_view b) {
  const Version x = parse_version(a);
  const Version y = parse_version(b);
  if (x < y) return -1;
  if (y < x) return 1;
  return 0;
}

}  // namespace quillfen::update
