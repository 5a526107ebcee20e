#include "library/src/commands/export_players/json_text.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace quillfen::export_players {

void append_json_float(std::string& out, float value) {
  if (!std::isfinite(value)) {
    out += "null";
    return;
  }
  // Without a precision, to_chars gives the shortest text that round-trips.
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
  out += text;
  // A reader must see a number that is not an integer, so "50" becomes "50.0".
  if (text.find_first_of(".e") == std::string_view::npos) out += ".0";
}

}  // namespace quillfen::export_players
