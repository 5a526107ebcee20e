/*
 * Cuts the nickname out of a recording name by its fixed prefix and ending, and reduces nicknames
 * to a bare form for comparison.
 */
#include "app/monitor/recording_author.h"

#include "common/ascii.h"

namespace quillfen::monitor {

namespace {
constexpr std::string_view kShapeAPrefix = "recording___";
constexpr std::string_view kShapeAEnding = "__.wotbreplay";
constexpr std::string_view kPrefix = "recording_";

bool ends_with(std::string_view s, std::string_view end) {
  return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}
}  // namespace

std::optional<std::string> author_from_recording_name(std::string_view name) {
  // Tried first because the plain form matches these names too: "recording___Me__.wotbreplay"
  // gives "Me" here but would give "__Me__" below.
  if (name.starts_with(kShapeAPrefix)) {
    const auto at = name.rfind(kShapeAEnding);
    if (at != std::string_view::npos && at > kShapeAPrefix.size()) {
      return std::string(name.substr(kShapeAPrefix.size(), at - kShapeAPrefix.size()));
    }
  }
  if (!name.starts_with(kPrefix)) return std::nullopt;
  for (std::string_view ending : {std::string_view(".wotbreplay"), std::string_view(".tbreplay")}) {
    if (ends_with(name, ending)) {
      const std::size_t at = name.size() - ending.size();
      if (at > kPrefix.size()) return std::string(name.substr(kPrefix.size(), at - kPrefix.size()));
      return std::nullopt;
    }
  }
  return std::nullopt;
}

std::string normalize_nick(std::string_view nick) {
  std::string out;
  // Bytes outside ASCII letters and digits are dropped, so "_Me-1" becomes "me1" and a nickname
  // without such characters becomes empty.
  for (const char c : nick) {
    const char lower = ascii::to_lower(c);
    if ((lower >= 'a' && lower <= 'z') || (lower >= '0' && lower <= '9')) out += lower;
  }
  return out;
}

}  // namespace quillfen::monitor
