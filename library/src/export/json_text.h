// Scalar pieces of JSON text in the exact forms the players file uses.
#pragma once

#include "common/json_string.h"

#include <string>
#include <string_view>

namespace quillfen::exporting {

// Quoted strings as every JSON writer of the program writes them.
using json::append_json_string;

// The shortest plain decimal text that reads back to the same single-precision
// value, always holding a point and never an exponent (50 -> "50.0", 48.25 -> "48.25",
// 100000 -> "100000.0"). A value that is not finite is written as null.
void append_json_float(std::string& out, float value);

}  // namespace quillfen::exporting
