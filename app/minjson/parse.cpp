/*
 * A lenient recursive-descent JSON parser that works on a Cursor, a view of the bytes and a
 * position in them. parse starts read_value at the root; read_value looks at the first byte after
 * white space and picks the reader for that kind, and read_array and read_object call it again for
 * their parts with depth raised by one. The readers advance the shared cursor past what they took
 * and return false on bad input, which passes straight up until parse returns nothing.
 */
#include "app/minjson/parse.h"

#include "common/utf16.h"

#include <charconv>
#include <cstdint>
#include <string>
#include <system_error>
#include <utility>

namespace minjson {

namespace {

namespace unicode = quillfen::unicode;

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

void skip_space(Cursor& c) {
  while (c.pos < c.bytes.size() && is_space(c.bytes[c.pos])) ++c.pos;
}

bool at_end(const Cursor& c) { return c.pos >= c.bytes.size(); }
char peek(const Cursor& c) { return c.bytes[c.pos]; }

// substr shortens the piece near the end, so a cut-off word such as "tru" compares unequal. It
// needs pos to be at most the size, or substr throws.
bool starts_with_at(const Cursor& c, std::string_view word) {
  return c.bytes.substr(c.pos, word.size()) == word;
}

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Four hexadecimal digits at `at`, or nothing.
std::optional<std::uint32_t> hex4(std::string_view bytes, std::size_t at) {
  if (bytes.size() < at || bytes.size() - at < 4) return std::nullopt;
  std::uint32_t unit = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    int digit = hex_value(bytes[at + i]);
    if (digit < 0) return std::nullopt;
    unit = unit * 16 + static_cast<std::uint32_t>(digit);
  }
  return unit;
}

// The cursor is on the 'u' of a \u escape. A lone surrogate, which has no UTF-8
// form, becomes U+FFFD so that the stored string stays valid UTF-8.
bool read_unicode_escape(Cursor& c, std::string& out) {
  std::optional<std::uint32_t> unit = hex4(c.bytes, c.pos + 1);
  if (!unit) return false;
  // Five bytes: the u and its four digits. The cursor is now past the escape, which is why
  // read_string continues without advancing again.
  c.pos += 5;
  char32_t cp = *unit;
  if (unicode::is_high_surrogate(cp)) {
    cp = unicode::replacement_character;
    if (starts_with_at(c, "\\u")) {
      std::optional<std::uint32_t> low = hex4(c.bytes, c.pos + 2);
      if (low && unicode::is_low_surrogate(*low)) {
        cp = unicode::combine_surrogates(*unit, *low);
        c.pos += 6;
      }
    }
  } else if (unicode::is_low_surrogate(cp)) {
    cp = unicode::replacement_character;
  }
  unicode::append_utf8(cp, out);
  return true;
}

// The cursor is on the opening quote.
bool read_string(Cursor& c, std::string& out) {
  ++c.pos;
  while (!at_end(c)) {
    char ch = c.bytes[c.pos++];
    if (ch == '"') return true;
    if (ch != '\\') {
      out += ch;
      continue;
    }
    if (at_end(c)) return false;
    char escaped = peek(c);
    switch (escaped) {
      case 'b': out += '\b'; break;
      case 'f': out += '\f'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case 't': out += '\t'; break;
      case 'u':
        if (!read_unicode_escape(c, out)) return false;
        continue;
      default:  // '"', '\\', '/' and any unknown escape: the byte itself
        out += escaped;
        break;
    }
    ++c.pos;
  }
  return false;
}

// Accepts more than strict JSON: a leading plus, leading zeros, ".5" and "5." all pass, as long as
// there is one digit. Without a digit the cursor goes back to where it started.
bool read_number(Cursor& c, double& out) {
  const std::size_t start = c.pos;
  bool negative = false;
  if (!at_end(c) && (peek(c) == '-' || peek(c) == '+')) {
    negative = peek(c) == '-';
    ++c.pos;
  }
  // from_chars does not accept a plus sign, so the sign is left out of its range and applied to
  // the magnitude at the end.
  const std::size_t digits_start = c.pos;
  bool any_digit = false;
  while (!at_end(c) && is_digit(peek(c))) {
    ++c.pos;
    any_digit = true;
  }
  if (!at_end(c) && peek(c) == '.') {
    ++c.pos;
    while (!at_end(c) && is_digit(peek(c))) {
      ++c.pos;
      any_digit = true;
    }
  }
  if (!any_digit) {
    c.pos = start;
    return false;
  }
  // from_chars is locale-independent and reports overflow instead of throwing.
  const char* first = c.bytes.data() + digits_start;
  const char* last = c.bytes.data() + c.pos;
  double magnitude = 0;
  auto [end, ec] = std::from_chars(first, last, magnitude, std::chars_format::fixed);
  // A number too large for a double, such as 1 followed by 400 zeros, is reported as out of range
  // and fails the whole parse.
  if (ec != std::errc() || end != last) return false;
  out = negative ? -magnitude : magnitude;
  return true;
}

bool read_array(Cursor& c, Array& out, int depth) {
  ++c.pos;
  skip_space(c);
  // The empty array is settled first, because the loop requires an element; this is also why
  // "[1,]" fails.
  if (!at_end(c) && peek(c) == ']') {
    ++c.pos;
    return true;
  }
  for (;;) {
    Value element;
    if (!read_value(c, element, depth + 1)) return false;
    out.push_back(std::move(element));
    skip_space(c);
    if (at_end(c)) return false;
    char ch = c.bytes[c.pos++];
    if (ch == ']') return true;
    if (ch != ',') return false;
  }
}

bool read_object(Cursor& c, Object& out, int depth) {
  ++c.pos;
  skip_space(c);
  if (!at_end(c) && peek(c) == '}') {
    ++c.pos;
    return true;
  }
  for (;;) {
    skip_space(c);
    // A name must follow each comma, so a trailing one, as in {"a":1,}, fails here.
    if (at_end(c) || peek(c) != '"') return false;
    std::string name;
    if (!read_string(c, name)) return false;
    skip_space(c);
    if (at_end(c) || peek(c) != ':') return false;
    ++c.pos;
    Value member;
    if (!read_value(c, member, depth + 1)) return false;
    // try_emplace leaves an existing member alone: the first occurrence wins.
    out.try_emplace(std::move(name), std::move(member));
    skip_space(c);
    if (at_end(c)) return false;
    char ch = c.bytes[c.pos++];
    if (ch == '}') return true;
    if (ch != ',') return false;
  }
}

}  // namespace

bool read_value(Cursor& c, Value& out, int depth) {
  skip_space(c);
  if (at_end(c)) return false;
  switch (peek(c)) {
    case '"': {
      std::string s;
      if (!read_string(c, s)) return false;
      out = Value(std::move(s));
      return true;
    }
    case '[': {
      // Arrays and objects at depth kMaxDepth are refused, which bounds the recursion and so the
      // stack that deeply nested input can use. Scalars at that depth still pass.
      if (depth >= kMaxDepth) return false;
      Array elements;
      if (!read_array(c, elements, depth)) return false;
      out = Value(std::move(elements));
      return true;
    }
    case '{': {
      if (depth >= kMaxDepth) return false;
      Object members;
      if (!read_object(c, members, depth)) return false;
      out = Value(std::move(members));
      return true;
    }
    case 't':
    case 'f':
      if (starts_with_at(c, "true")) {
        c.pos += 4;
        out = Value(true);
        return true;
      }
      if (starts_with_at(c, "false")) {
        c.pos += 5;
        out = Value(false);
        return true;
      }
      return false;
    case 'n':
      if (!starts_with_at(c, "null")) return false;
      c.pos += 4;
      out = Value();
      return true;
    default: {
      double x = 0;
      if (!read_number(c, x)) return false;
      out = Value(x);
      return true;
    }
  }
}

std::optional<Value> parse(std::string_view bytes) {
  Cursor cursor{bytes, 0};
  Value root;
  // Bytes after the root value are not examined, so "true x" gives true.
  if (!read_value(cursor, root, 0)) return std::nullopt;
  return root;
}

}  // namespace minjson
