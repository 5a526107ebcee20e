// A quoted JSON string in the one form that every JSON text this program writes
// uses (config.json, the players files).
#pragma once

#include <string>
#include <string_view>

namespace quillfen::json {

// Appends `text` as a quoted JSON string. `"` and `\` get a backslash; \b \t \n \f
// \r have their short escapes; other bytes below 0x20 become \u00xx (lower-case
// hex). Every other byte, non-ASCII UTF-8 included, is copied unchanged.
inline void append_json_string(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  out.push_back('"');
  for (const char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\f': out += "\\f"; break;
      case '\r': out += "\\r"; break;
      default: {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20) {
          out += "\\u00";
          out.push_back(kHex[byte >> 4]);
          out.push_back(kHex[byte & 0x0F]);
        } else {
          out.push_back(c);
        }
      }
    }
  }
  out.push_back('"');
}

}  // namespace quillfen::json
