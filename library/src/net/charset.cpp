/*
 * Picks an encoding for a body and converts its bytes to UTF-8. A caller can take the label from
 * the Content-Type value with charset_from_content_type and pass it to decode_to_utf8, which looks
 * for a byte-order mark before it consults the label. UTF-8 and UTF-16 have decoders of their own,
 * while the single-byte code pages share one that maps each byte through a table or by arithmetic.
 * No state is kept between calls, and bad input gives replacement characters instead of an error.
 */
#include "library/src/net/charset.h"

#include "common/ascii.h"
#include "common/utf16.h"

#include <array>
#include <cstdint>

namespace quillfen::net {
namespace {

enum class Encoding { utf8, windows1252, windows1251, koi8r, utf16le, utf16be };

std::string_view trim(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

Encoding encoding_for_label(std::string_view label) {
  struct Label {
    std::string_view name;
    Encoding encoding;
  };
  static constexpr std::array<Label, 19> labels{{
      {"utf-8", Encoding::utf8},           {"utf8", Encoding::utf8},
      {"windows-1252", Encoding::windows1252}, {"cp1252", Encoding::windows1252},
      {"iso-8859-1", Encoding::windows1252},   {"iso8859-1", Encoding::windows1252},
      {"latin1", Encoding::windows1252},       {"us-ascii", Encoding::windows1252},
      {"ascii", Encoding::windows1252},        {"windows-1251", Encoding::windows1251},
      {"cp1251", Encoding::windows1251},       {"x-cp1251", Encoding::windows1251},
      {"koi8-r", Encoding::koi8r},             {"koi8", Encoding::koi8r},
      {"utf-16le", Encoding::utf16le},         {"utf-16", Encoding::utf16le},
      {"utf-16be", Encoding::utf16be},         {"unicode", Encoding::utf16le},
      {"unicodefffe", Encoding::utf16be},
  }};
  // Blanks around the label and its letter case do not matter.
  label = trim(label);
  for (const auto& entry : labels) {
    if (ascii::equal_ignoring_case(label, entry.name)) return entry.encoding;
  }
  // An empty label matches no entry and also ends here.
  return Encoding::utf8;
}

// Each maximal invalid subpart becomes one U+FFFD (the rule browsers follow), so
// a byte that cannot continue a sequence is read again as a possible lead.
std::string decode_utf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  std::size_t at = 0;
  while (at < bytes.size()) {
    if (static_cast<unsigned char>(bytes[at]) < 0x80) {
      out.push_back(bytes[at++]);
      continue;
    }
    const unicode::Utf8Read read =
        unicode::read_utf8(bytes, at, unicode::IllFormed::maximal_subpart);
    if (read.well_formed) {
      out.append(bytes.substr(at, read.length));
    } else {
      unicode::append_utf8(unicode::replacement_character, out);
    }
    // Only the bad part is skipped. For E2 82 41, the first two bytes give one U+FFFD and 41 is
    // then read as "A".
    at += read.length;
  }
  return out;
}

// The upper halves (0x80-0xFF) of the single-byte code pages; 0 never occurs.
constexpr std::array<std::uint16_t, 32> windows1252_80_9f{
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Stops at 0xBF because the bytes from 0xC0 up map to consecutive code points, which single_byte
// computes.
constexpr std::array<std::uint16_t, 64> windows1251_80_bf{
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409,
    0x2039, 0x040A, 0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0,
    0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB,
    0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6,
    0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457};

// The letters are not in alphabetical order here, so the whole upper half needs a table.
constexpr std::array<std::uint16_t, 128> koi8r_80_ff{
    0x2500, 0x2502, 0x250C, 0x2510, 0x2514, 0x2518, 0x251C, 0x2524, 0x252C, 0x2534, 0x253C,
    0x2580, 0x2584, 0x2588, 0x258C, 0x2590, 0x2591, 0x2592, 0x2593, 0x2320, 0x25A0, 0x2219,
    0x221A, 0x2248, 0x2264, 0x2265, 0x00A0, 0x2321, 0x00B0, 0x00B2, 0x00B7, 0x00F7, 0x2550,
    0x2551, 0x2552, 0x0451, 0x2553, 0x2554, 0x2555, 0x2556, 0x2557, 0x2558, 0x2559, 0x255A,
    0x255B, 0x255C, 0x255D, 0x255E, 0x255F, 0x2560, 0x2561, 0x0401, 0x2562, 0x2563, 0x2564,
    0x2565, 0x2566, 0x2567, 0x2568, 0x2569, 0x256A, 0x256B, 0x256C, 0x00A9, 0x044E, 0x0430,
    0x0431, 0x0446, 0x0434, 0x0435, 0x0444, 0x0433, 0x0445, 0x0438, 0x0439, 0x043A, 0x043B,
    0x043C, 0x043D, 0x043E, 0x043F, 0x044F, 0x0440, 0x0441, 0x0442, 0x0443, 0x0436, 0x0432,
    0x044C, 0x044B, 0x0437, 0x0448, 0x044D, 0x0449, 0x0447, 0x044A, 0x042E, 0x0410, 0x0411,
    0x0426, 0x0414, 0x0415, 0x0424, 0x0413, 0x0425, 0x0418, 0x0419, 0x041A, 0x041B, 0x041C,
    0x041D, 0x041E, 0x041F, 0x042F, 0x0420, 0x0421, 0x0422, 0x0423, 0x0416, 0x0412, 0x042C,
    0x042B, 0x0417, 0x0428, 0x042D, 0x0429, 0x0427, 0x042A};

// Maps one byte to its code point; ASCII is the same in all three code pages. In windows-1251,
// 0xCF becomes 0x0410 + 0x0F = 0x041F. In windows-1252, bytes from 0xA0 up are their own code
// points, so 0xE9 stays 0xE9.
std::uint32_t single_byte(Encoding encoding, unsigned char byte) {
  if (byte < 0x80) return byte;
  switch (encoding) {
    case Encoding::windows1252:
      return byte < 0xA0 ? windows1252_80_9f[byte - 0x80] : byte;
    case Encoding::windows1251:
      return byte < 0xC0 ? windows1251_80_bf[byte - 0x80] : 0x0410u + (byte - 0xC0u);
    // Means KOI8-R, since decode_to_utf8 sends the UTF encodings to other decoders. A new
    // single-byte encoding needs its own case here, or it would be read as KOI8-R.
    default:
      return koi8r_80_ff[byte - 0x80];
  }
}

std::string decode_single_byte(std::string_view bytes, Encoding encoding) {
  std::string out;
  // Two bytes per character is only a starting capacity: 0x80 in windows-1252 is U+20AC, which
  // takes three.
  out.reserve(bytes.size() * 2);
  for (char c : bytes) {
    unicode::append_utf8(single_byte(encoding, static_cast<unsigned char>(c)), out);
  }
  return out;
}

std::string decode_utf16(std::string_view bytes, bool big_endian) {
  std::u16string units;
  units.reserve(bytes.size() / 2);
  // The bound i + 1 leaves out an odd last byte, which is handled after the conversion. The bytes
  // 1F 04 give 0x041F in little-endian order and 0x1F04 in big-endian order.
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const auto a = static_cast<unsigned char>(bytes[i]);
    const auto b = static_cast<unsigned char>(bytes[i + 1]);
    units.push_back(static_cast<char16_t>(big_endian ? (a << 8 | b) : (b << 8 | a)));
  }
  // Converting all units together lets the two halves of a surrogate pair join into one character.
  std::string out =
      unicode::utf16_to_utf8(std::u16string_view(units), unicode::LoneSurrogates::replace);
  // An odd last byte.
  if (bytes.size() % 2 != 0) unicode::append_utf8(unicode::replacement_character, out);
  return out;
}

}  // namespace

bool is_valid_utf8(std::string_view bytes) {
  // Well-formed input decodes to itself; the first invalid sequence would come
  // out as EF BF BD where the input holds something that is not.
  return decode_utf8(bytes) == bytes;
}

// Skips everything up to the first semicolon, then tests the parameters one by one. The first one
// named charset is returned, even when its value is empty.
std::string charset_from_content_type(std::string_view content_type) {
  std::size_t pos = content_type.find(';');
  while (pos != std::string_view::npos) {
    std::string_view rest = content_type.substr(pos + 1);
    const std::size_t end = rest.find(';');
    std::string_view parameter = trim(rest.substr(0, end));
    const std::size_t equals = parameter.find('=');
    if (equals != std::string_view::npos &&
        ascii::equal_ignoring_case(trim(parameter.substr(0, equals)), "charset")) {
      std::string_view value = trim(parameter.substr(equals + 1));
      // The size test keeps a lone quote from counting as both the opening and the closing one.
      if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
        value = value.substr(1, value.size() - 2);
      }
      return std::string(value);
    }
    // end counts from pos + 1, where rest begins. In "a;b;c", pos is 1 and end is 1, so the next
    // pos is 3, the second semicolon.
    pos = end == std::string_view::npos ? end : pos + 1 + end;
  }
  return {};
}

std::string decode_to_utf8(std::string_view bytes, std::string_view charset) {
  // substr shortens its result when the body has fewer bytes, so short and empty bodies simply
  // fail these comparisons. The mark is cut off before decoding and would otherwise appear as
  // U+FEFF in the text.
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") return decode_utf8(bytes.substr(3));
  if (bytes.substr(0, 2) == "\xFF\xFE") return decode_utf16(bytes.substr(2), false);
  if (bytes.substr(0, 2) == "\xFE\xFF") return decode_utf16(bytes.substr(2), true);
  const Encoding encoding = encoding_for_label(charset);
  switch (encoding) {
    case Encoding::utf8: return decode_utf8(bytes);
    case Encoding::utf16le: return decode_utf16(bytes, false);
    case Encoding::utf16be: return decode_utf16(bytes, true);
    // The remaining values are the single-byte code pages.
    default: return decode_single_byte(bytes, encoding);
  }
}

}  // namespace quillfen::net
