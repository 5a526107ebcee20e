/*
 * Writes a JSON value tree as text in two layouts by recursing over it and appending to one output
 * string. dump_settings and dump_document handle numbers, objects and arrays themselves, because
 * these differ between the layouts, and pass null, booleans and strings to append_scalar. The
 * indent passed down is the number of spaces before an object's closing brace; its members stand
 * two further in.
 */
#include "app/minjson/dump.h"

#include "common/json_string.h"

#include <charconv>
#include <cmath>
#include <cstddef>

namespace minjson {

namespace {

using quillfen::json::append_json_string;

// Fixed notation through to_chars: printf's "%f" would take the decimal point
// from the user's locale. 330 bytes hold DBL_MAX with six decimals.
void append_fixed(double x, int decimals, std::string& out) {
  char buffer[330];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::fixed, decimals);
  out.append(buffer, result.ptr);
}

// Infinity and NaN have no JSON form; writing them as "inf" would make the next
// read of the whole file fail, so they are written as null.
bool append_non_finite(double x, std::string& out) {
  if (std::isfinite(x)) return false;
  out += "null";
  return true;
}

void append_settings_number(double x, std::string& out) {
  if (append_non_finite(x, out)) return;
  append_fixed(x, 6, out);
}

void append_document_number(double x, std::string& out) {
  if (append_non_finite(x, out)) return;
  const double rounded = std::round(x);  // halves away from zero
  // A number counts as whole when it lies within 0.0000001 of an integer: 3.00000001 gives 3,
  // while 2.25 is 0.25 away from 2 and goes on to the decimal form.
  if (std::fabs(x - rounded) < 0.0000001) {
    append_fixed(rounded + 0.0, 0, out);  // + 0.0 turns -0 into 0
    return;
  }
  // Six decimals are written first and trailing zeros then removed: 2.25 becomes "2.250000" and
  // then "2.25". The text is built apart from out so that trimming cannot eat into what was
  // already written.
  std::string text;
  append_fixed(x, 6, text);
  while (!text.empty() && text.back() == '0') text.pop_back();
  if (!text.empty() && text.back() == '.') text.pop_back();
  // -0.0000003 is too far from 0 to count as whole but prints as "-0.000000", which trims to "-0"
  // and ends as "0".
  if (text.empty() || text == "-" || text == "-0") text = "0";
  out += text;
}

void append_spaces(int count, std::string& out) {
  if (count > 0) out.append(static_cast<std::size_t>(count), ' ');
}

void append_scalar(const Value& value, std::string& out) {
  switch (value.kind()) {
    case Kind::null: out += "null"; break;
    case Kind::boolean: out += value.as_bool() ? "true" : "false"; break;
    case Kind::string: append_json_string(out, value.as_string()); break;
    default: break;
  }
}

}  // namespace

void dump_settings(const Value& value, std::string& out, int indent) {
  switch (value.kind()) {
    case Kind::number:
      append_settings_number(value.as_number(), out);
      return;
    case Kind::object: {
      out += "{\n";
      bool first = true;
      for (const auto& [name, member] : value.as_object()) {
        if (!first) out += ",\n";
        first = false;
        append_spaces(indent + 2, out);
        append_json_string(out, name);
        out += ": ";
        dump_settings(member, out, indent + 2);
      }
      // This line break follows an empty object too, which therefore has a blank line between its
      // braces.
      out += '\n';
      append_spaces(indent, out);
      out += '}';
      return;
    }
    case Kind::array: {
      out += '[';
      bool first = true;
      for (const Value& element : value.as_array()) {
        if (!first) out += ',';
        first = false;
        // The indent is not raised, since the elements stay on the array's line.
        dump_settings(element, out, indent);
      }
      out += ']';
      return;
    }
    default:
      append_scalar(value, out);
      return;
  }
}

void dump_document(const Value& value, std::string& out, int indent) {
  switch (value.kind()) {
    case Kind::number:
      append_document_number(value.as_number(), out);
      return;
    case Kind::object: {
      out += "{\n";
      const Object& members = value.as_object();
      std::size_t left = members.size();
      for (const auto& [name, member] : members) {
        append_spaces(indent + 2, out);
        append_json_string(out, name);
        out += ": ";
        dump_document(member, out, indent + 2);
        // left counts the members still to come, since the loop over the object has no index to
        // compare with its size.
        if (--left > 0) out += ',';
        out += '\n';
      }
      append_spaces(indent, out);
      out += '}';
      return;
    }
    case Kind::array: {
      out += "[\n";
      const Array& elements = value.as_array();
      for (std::size_t i = 0; i < elements.size(); ++i) {
        append_spaces(indent + 2, out);
        dump_document(elements[i], out, indent + 2);
        if (i + 1 < elements.size()) out += ',';
        out += '\n';
      }
      append_spaces(indent, out);
      out += ']';
      return;
    }
    default:
      append_scalar(value, out);
      return;
  }
}

}  // namespace minjson
