#include "common/utf16.h"
#include "common/utf8.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace quillfen::unicode {
namespace {

// Every read of `bytes` in order: its code point, or '?' where it was ill formed.
std::u32string reads(std::string_view bytes, IllFormed rule,
                     Surrogates surrogates = Surrogates::reject) {
  std::u32string out;
  for (std::size_t at = 0; at < bytes.size();) {
    const Utf8Read read = read_utf8(bytes, at, rule, surrogates);
    out.push_back(read.well_formed ? read.code_point : U'?');
    at += read.length;
  }
  return out;
}

TEST(Utf8, EncodesEachLengthAtItsBoundariesAndReadsItBack) {
  const struct {
    char32_t code_point;
    std::string bytes;
  } cases[] = {
      {0x00, std::string(1, '\0')},          {0x7F, "\x7F"},
      {0x80, "\xC2\x80"},                    {0x7FF, "\xDF\xBF"},
      {0x800, "\xE0\xA0\x80"},               {0xD7FF, "\xED\x9F\xBF"},
      {0xE000, "\xEE\x80\x80"},              {0xFFFF, "\xEF\xBF\xBF"},
      {0x10000, "\xF0\x90\x80\x80"},         {0x10FFFF, "\xF4\x8F\xBF\xBF"},
      {0x20AC, "\xE2\x82\xAC"},
  };
  for (const auto& c : cases) {
    std::string out;
    append_utf8(c.code_point, out);
    EXPECT_EQ(out, c.bytes) << std::hex << static_cast<std::uint32_t>(c.code_point);
    for (IllFormed rule :
         {IllFormed::byte_by_byte, IllFormed::maximal_subpart, IllFormed::as_announced}) {
      const Utf8Read read = read_utf8(c.bytes, 0, rule);
      EXPECT_TRUE(read.well_formed) << std::hex << static_cast<std::uint32_t>(c.code_point);
      EXPECT_EQ(read.code_point, c.code_point);
      EXPECT_EQ(read.length, c.bytes.size());
    }
  }
}

// The rules agree on what is well formed and differ in how many pieces the rest is.
TEST(Utf8, IllFormedInputIsCutByTheChosenRule) {
  const struct {
    const char* bytes;
    std::u32string byte_by_byte, maximal_subpart, as_announced;
  } cases[] = {
      {"a\xFF" "b", U"a?b", U"a?b", U"a?b"},
      {"\x80\xBF", U"??", U"??", U"??"},                      // continuation bytes without a lead
      {"\xC0\xAF", U"??", U"??", U"??"},                      // C0, C1 only start over-long forms
      {"\xF5\x80\x80\x80", U"????", U"????", U"????"},        // F5 and up: too large only
      {"\xE2\x82", U"??", U"?", U"?"},                        // cut off at the end
      {"\xE2\x82" "A", U"??A", U"?A", U"?A"},                 // cut off, the next byte read again
      {"\xF0\x9F\x98\xF0\x9F\x98\x80", U"???\U0001F600", U"?\U0001F600", U"?\U0001F600"},
      {"\xE0\x80\x80", U"???", U"???", U"?"},                 // over-long
      {"\xED\xA0\x80", U"???", U"???", U"?"},                 // a surrogate
      {"\xF4\x90\x80\x80", U"????", U"????", U"?"},           // above U+10FFFF
      {"\xE0\x80" "A", U"??A", U"??A", U"?A"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(reads(c.bytes, IllFormed::byte_by_byte), c.byte_by_byte) << c.bytes;
    EXPECT_EQ(reads(c.bytes, IllFormed::maximal_subpart), c.maximal_subpart) << c.bytes;
    EXPECT_EQ(reads(c.bytes, IllFormed::as_announced), c.as_announced) << c.bytes;
  }
}

TEST(Utf8, AcceptingSurrogatesReadsWtf8ButStillRejectsTheRest) {
  EXPECT_EQ(reads("\xED\xA0\x80\xED\xBF\xBF", IllFormed::byte_by_byte, Surrogates::accept),
            (std::u32string{0xD800, 0xDFFF}));
  EXPECT_EQ(reads("\xE0\x80\x80\xF4\x90\x80\x80", IllFormed::as_announced, Surrogates::accept),
            U"??");
}

TEST(Utf16, ToUtf8ReplacesOrKeepsLoneSurrogates) {
  const std::string fffd = "\xEF\xBF\xBD";
  const struct {
    std::u16string units;
    std::string replaced, kept;
  } cases[] = {
      {u"a\u0416\U0001F600", "a\xD0\x96\xF0\x9F\x98\x80", "a\xD0\x96\xF0\x9F\x98\x80"},
      {{u'a', 0xD800, u'b'}, "a" + fffd + "b", "a\xED\xA0\x80" "b"},  // lone high
      {{0xDC00}, fffd, "\xED\xB0\x80"},                              // lone low
      {{0xDC00, 0xD800}, fffd + fffd, "\xED\xB0\x80\xED\xA0\x80"},    // a pair the wrong way round
      {{u'x', 0xDBFF}, "x" + fffd, "x\xED\xAF\xBF"},                 // high at the end
  };
  for (const auto& c : cases) {
    EXPECT_EQ(utf16_to_utf8(std::u16string_view(c.units), LoneSurrogates::replace), c.replaced);
    EXPECT_EQ(utf16_to_utf8(std::u16string_view(c.units), LoneSurrogates::keep), c.kept);
  }
  // Units of 32 bits are whole code points; one beyond Unicode cannot be written.
  EXPECT_EQ(utf16_to_utf8(std::u32string_view(U"\U0001F600"), LoneSurrogates::keep),
            "\xF0\x9F\x98\x80");
  const char32_t too_large[] = {0x110000, 0};
  EXPECT_EQ(utf16_to_utf8(std::u32string_view(too_large), LoneSurrogates::keep), fffd);
}

TEST(Utf16, FromUtf8WritesPairsForAstralCodePointsAndOneReplacementPerRead) {
  EXPECT_EQ(utf8_to_utf16<std::u16string>("\xD0\x96\xF0\x9F\x98\x80", IllFormed::byte_by_byte),
            u"\u0416\U0001F600");
  EXPECT_EQ(utf8_to_utf16<std::u16string>("\xED\xA0\x80!", IllFormed::as_announced), u"\uFFFD!");
  EXPECT_EQ(utf8_to_utf16<std::u16string>("\xED\xA0\x80!", IllFormed::byte_by_byte),
            u"\uFFFD\uFFFD\uFFFD!");
  // A wide string takes a pair where wchar_t has 16 bits and one unit where it has 32.
  const auto wide = utf8_to_utf16<std::wstring>("\xF0\x9F\x98\x80", IllFormed::byte_by_byte);
  if constexpr (sizeof(wchar_t) == 2) {
    EXPECT_EQ(wide, (std::wstring{wchar_t(0xD83D), wchar_t(0xDE00)}));
  } else {
    EXPECT_EQ(wide, std::wstring(1, wchar_t(0x1F600)));
  }
}

}  // namespace
}  // namespace quillfen::unicode
