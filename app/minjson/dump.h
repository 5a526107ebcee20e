// The two JSON writers. Both append to `out`, start with indent 0 on the root, and
// add no line break after the root value. Member order follows the object's
// iteration order, which is unspecified.
#pragma once

#include <string>

#include "app/minjson/value.h"

namespace minjson {

// Layout of config.json: numbers as printf "%f" (2 -> 2.000000); objects one
// member per line, indented by two spaces per level; arrays on one line with
// their elements separated by "," alone.
void dump_settings(const Value& value, std::string& out, int indent = 0);

// Layout of the players files: whole numbers without decimals (2 -> 2), others
// with at most six decimals (2.25 -> 2.25); objects and arrays one entry per line.
void dump_document(const Value& value, std::string& out, int indent = 0);

}  // namespace minjson
