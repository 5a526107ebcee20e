#include "library/src/export/json_text.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace quillfen::exporting {

void append_json_float(std::string& out, float value) {
  if (!std::isfinite(value)) {
    out += "null";
    return;
  }
  // Fixed notation without a precision gives the shortest plain decimal text that
  // reads back to the same value: 100000 is "100000", never "1e+05", which the front
  // end's JSON reader would refuse. The largest float needs 39 digits, the smallest
  // 45 decimals.
  char buffer[128];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
  out += text;
  // A reader must see a number that is not an integer, so "50" becomes "50.0".
  if (text.find('.') == std::string_view::npos) out += ".0";
}

}  // namespace quillfen::exporting
