// Scalar pieces of JSON text in the exact forms the players file uses.
#pragma once

#include <string>
#include <string_view>

namespace quillfen::export_players {

// `text` as a quoted JSON string. `"` and `\` get a backslash; \b \t \n \f \r
// have their short escapes; other bytes below 0x20 become \u00xx (lower-case
// hex). Every other byte, non-ASCII UTF-8 included, is copied unchanged.
void append_json_string(std::string& out, std::string_view text);

// The shortest decimal text that reads back to the same single-precision value,
// always holding a point or an exponent (50 -> "50.0", 48.25 -> "48.25"). A value
// that is not finite is written as null.
void append_json_float(std::string& out, float value);

}  // namespace quillfen::export_players
