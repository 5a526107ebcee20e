/*
 * Table-driven tests for the charset functions: finding the label in a header value, decoding each
 * supported encoding, and replacing malformed input. Expected texts are written as raw UTF-8
 * bytes, so the results do not depend on the encoding of the source file.
 */
#include "library/src/net/charset.h"

#include <gtest/gtest.h>

namespace quillfen::net {
namespace {

TEST(Charset, FoundInContentType) {
  struct Case {
    const char* content_type;
    const char* charset;
  };
  // The cases cover a missing parameter, quotes, mixed case, blanks around the equals sign, a
  // parameter after another one, and a longer name that only begins with "charset".
  const Case cases[] = {
      {"application/json", ""},
      {"application/json; charset=windows-1251", "windows-1251"},
      {"text/plain;CharSet=\"KOI8-R\" ; format=flowed", "KOI8-R"},
      {"text/plain; format=flowed; charset = utf-16le", "utf-16le"},
      {"text/plain; charsets=x", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(charset_from_content_type(c.content_type), c.charset) << c.content_type;
  }
}

TEST(Charset, DecodesToUtf8) {
  struct Case {
    std::string bytes;
    const char* charset;
    std::string utf8;
  };
  // Byte strings that contain a zero byte are built with an explicit length, because construction
  // from a plain literal would stop at the first zero.
  const Case cases[] = {
      {"plain", "", "plain"},
      {"\xD0\x9F\xD1\x80", "", "\xD0\x9F\xD1\x80"},                           // "Пр"
      {"\xCF\xF0\xE8\xE2\xE5\xF2", "windows-1251", "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82"},
      {"\xF0\xD2", "KOI8-R", "\xD0\x9F\xD1\x80"},
      {"\x80\xE9", "ISO-8859-1", "\xE2\x82\xAC\xC3\xA9"},                     // as browsers read it
      {std::string("\x1F\x04\x40\x04", 4), "utf-16le", "\xD0\x9F\xD1\x80"},
      {std::string("\x04\x1F\xD8\x3D\xDE\x00", 6), "utf-16be", "\xD0\x9F\xF0\x9F\x98\x80"},
      {"\xEF\xBB\xBFok", "windows-1251", "ok"},                                // the BOM decides
      {std::string("\xFF\xFEo\0k\0", 6), "", "ok"},
      {"bogus-label \xC3\xA9", "x-unknown", "bogus-label \xC3\xA9"},           // unknown: UTF-8
  };
  for (const auto& c : cases) {
    EXPECT_EQ(decode_to_utf8(c.bytes, c.charset), c.utf8) << c.charset << " " << c.bytes;
  }
}

TEST(Charset, InvalidSequencesBecomeOneReplacementEach) {
  const std::string fffd = "\xEF\xBF\xBD";
  struct Case {
    std::string bytes;
    std::string utf8;
  };
  // Position matters: the first case is decoded with an empty label and the last one, index 6, as
  // UTF-16LE. The loop runs over those between as UTF-8, so a new case there also shifts the fixed
  // index 6 below.
  const Case cases[] = {
      {"a\xFF" "b", "a" + fffd + "b"},
      {"\xC0\xAF", fffd + fffd},                  // overlong lead is never valid
      {"\xE2\x82", fffd},                         // truncated at the end
      {"\xE2\x82" "A", fffd + "A"},               // truncated, next byte kept
      {"\xED\xA0\x80", fffd + fffd + fffd},       // a surrogate
      {"\xF4\x90\x80\x80", fffd + fffd + fffd + fffd},  // above U+10FFFF
      {std::string("\x00\xD8", 2), fffd},         // UTF-16LE: an unpaired surrogate
  };
  EXPECT_EQ(decode_to_utf8(cases[0].bytes, ""), cases[0].utf8);
  for (std::size_t i = 1; i + 1 < std::size(cases); ++i) {
    EXPECT_EQ(decode_to_utf8(cases[i].bytes, "utf-8"), cases[i].utf8) << i;
    EXPECT_FALSE(is_valid_utf8(cases[i].bytes)) << i;
  }
  EXPECT_EQ(decode_to_utf8(cases[6].bytes, "utf-16le"), cases[6].utf8);
  // A genuine U+FFFD in the input is valid and must not be mistaken for a replacement.
  EXPECT_TRUE(is_valid_utf8("\xF0\x9F\x98\x80 \xEF\xBF\xBD"));
}

}  // namespace
}  // namespace quillfen::net
