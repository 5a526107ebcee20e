/*
 * Extracts the player's nickname from a recording folder's name, or returns nothing when the name
 * fits neither known form or the nickname would be empty.
 */
#include "library/src/export/recording_folder_name.h"

namespace quillfen::exporting {

std::optional<std::string> nickname_in_recording_folder_name(std::string_view name) {
  constexpr std::string_view long_prefix = "recording___";
  constexpr std::string_view long_ending = "__.wotbreplay";
  constexpr std::string_view prefix = "recording_";
  // Tried first because the short prefix matches these names too: recording___Ann__.wotbreplay
  // gives Ann here (15 - 12 = 3 characters), but would give __Ann__ below.
  if (name.starts_with(long_prefix)) {
    const auto at = name.rfind(long_ending);
    if (at != std::string_view::npos && at > long_prefix.size()) {
      return std::string(name.substr(long_prefix.size(), at - long_prefix.size()));
    }
  }
  if (!name.starts_with(prefix)) return std::nullopt;
  for (const std::string_view ending : {std::string_view(".wotbreplay"), std::string_view(".tbreplay")}) {
    if (name.ends_with(ending)) {
      const std::size_t at = name.size() - ending.size();
      if (at > prefix.size()) return std::string(name.substr(prefix.size(), at - prefix.size()));
      return std::nullopt;
    }
  }
  return std::nullopt;
}

}  // namespace quillfen::exporting
