// UTF-8 encoding and reading, one code point at a time, shared by every place that
// turns text from one form into another. The callers differ on purpose in what
// they do with ill-formed input (replace it, pass it through, refuse it, keep
// surrogates for lossless paths), so reading reports what it found and the
// caller decides; the rules below say only how far one read reaches.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quillfen::unicode {

inline constexpr char32_t replacement_character = 0xFFFD;
inline constexpr char32_t max_code_point = 0x10FFFF;

constexpr bool is_high_surrogate(char32_t u) noexcept { return u >= 0xD800 && u <= 0xDBFF; }
constexpr bool is_low_surrogate(char32_t u) noexcept { return u >= 0xDC00 && u <= 0xDFFF; }
constexpr bool is_surrogate(char32_t u) noexcept { return u >= 0xD800 && u <= 0xDFFF; }

// Appends `code_point` (at most U+10FFFF) in one to four bytes. A surrogate gets
// its three-byte form, which is WTF-8 rather than UTF-8: callers that promise
// valid UTF-8 replace surrogates before they get here.
inline void append_utf8(char32_t code_point, std::string& out) {
  const auto byte = [&out](char32_t value) { out.push_back(static_cast<char>(value)); };
  if (code_point < 0x80) {
    byte(code_point);
  } else if (code_point < 0x800) {
    byte(0xC0 | (code_point >> 6));
    byte(0x80 | (code_point & 0x3F));
  } else if (code_point < 0x10000) {
    byte(0xE0 | (code_point >> 12));
    byte(0x80 | ((code_point >> 6) & 0x3F));
    byte(0x80 | (code_point & 0x3F));
  } else {
    byte(0xF0 | (code_point >> 18));
    byte(0x80 | ((code_point >> 12) & 0x3F));
    byte(0x80 | ((code_point >> 6) & 0x3F));
    byte(0x80 | (code_point & 0x3F));
  }
}

// Whether an encoded surrogate (ED A0 80 to ED BF BF) counts as well formed:
// `reject` is UTF-8, `accept` is WTF-8, the lossless form of UTF-16 file names.
enum class Surrogates { reject, accept };

// How many bytes a read of an ill-formed sequence takes. Every rule finds the same
// well-formed sequences, because the bytes a rule takes after the lead are
// continuation bytes, which never begin one; they differ in how many pieces the
// damage is reported as, and so in how many U+FFFD a replacing caller writes.
enum class IllFormed {
  byte_by_byte,     // the lead byte only
  maximal_subpart,  // the longest start of a well-formed sequence (Unicode's advice; browsers)
  as_announced,     // the lead and the continuation bytes after it, up to the length it announces
};

struct Utf8Read {
  char32_t code_point;  // the decoded value; 0 when not `well_formed`
  std::size_t length;   // bytes read, at least 1
  bool well_formed;
};

// Reads the sequence that starts at `bytes[at]`; `at` must be inside `bytes`.
inline Utf8Read read_utf8(std::string_view bytes, std::size_t at, IllFormed ill_formed,
                          Surrogates surrogates = Surrogates::reject) noexcept {
  const auto lead = static_cast<unsigned char>(bytes[at]);
  if (lead < 0x80) return {lead, 1, true};
  std::size_t length = 0;
  char32_t code_point = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, code_point = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, code_point = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, code_point = lead & 0x07;
  } else {
    return {0, 1, false};  // a continuation byte, or a lead of over-long or too-large forms only
  }
  // Only the second byte's range depends on the lead: it is what rules out
  // over-long forms, surrogates and values above U+10FFFF.
  unsigned char low = 0x80, high = 0xBF;
  if (lead == 0xE0) low = 0xA0;
  if (lead == 0xED && surrogates == Surrogates::reject) high = 0x9F;
  if (lead == 0xF0) low = 0x90;
  if (lead == 0xF4) high = 0x8F;

  std::size_t continued = 1;  // the lead and the continuation bytes after it
  std::size_t subpart = 1;    // the part of those that a well-formed sequence could start with
  bool in_range = true;
  while (continued < length && at + continued < bytes.size()) {
    const auto next = static_cast<unsigned char>(bytes[at + continued]);
    if ((next & 0xC0) != 0x80) break;
    in_range = in_range && next >= low && next <= high;
    if (in_range) ++subpart;
    low = 0x80, high = 0xBF;
    code_point = (code_point << 6) | (next & 0x3F);
    ++continued;
  }
  if (continued == length && in_range) return {code_point, length, true};
  switch (ill_formed) {
    case IllFormed::byte_by_byte: return {0, 1, false};
    case IllFormed::maximal_subpart: return {0, subpart, false};
    case IllFormed::as_announced: break;
  }
  return {0, continued, false};
}

}  // namespace quillfen::unicode
