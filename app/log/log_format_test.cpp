#include "app/log/log_format.h"

#include <gtest/gtest.h>

namespace quillfen::logging {
namespace {

TEST(LogColour, ForegroundOfTheSeverityBackgroundKept) {
  EXPECT_EQ(coloured_attribute(0x17, Severity::error), 0x1C);
  EXPECT_EQ(coloured_attribute(0x07, Severity::warning), 0x0E);
  EXPECT_EQ(coloured_attribute(0xF0, Severity::error), 0xFC);
  EXPECT_EQ(coloured_attribute(0x8F07, Severity::error), 0x8F0C);  // high flag bits kept
  EXPECT_EQ(coloured_attribute(0x1E, Severity::info), 0x1E);
  EXPECT_EQ(coloured_attribute(0, Severity::warning), 0x0E);  // unreadable attribute
}

// The palettes' result colours, standard and colour-blind, land on the console
// colour of their hue.
TEST(LogColour, ATintTakesTheBrightConsoleColourOfItsHue) {
  struct Case {
    LineTint tint;
    std::uint16_t current, expected;
  };
  const Case cases[] = {
      {{3, 102, 187, 106}, 0x07, 0x0A},  // soft green: green, not cyan
      {{3, 255, 68, 68}, 0x17, 0x1C},    // red, the background kept
      {{3, 255, 255, 0}, 0x07, 0x0E},    // yellow
      {{3, 79, 195, 247}, 0x07, 0x0B},   // sky blue: cyan
      {{3, 0, 90, 255}, 0x07, 0x09},     // blue
      {{3, 230, 97, 1}, 0x07, 0x0C},     // deep orange: red
      {{3, 200, 200, 200}, 0x07, 0x0F},  // grey: white
      {{3, 0, 0, 0}, 0x8F07, 0x8F0F},    // black: white, flag bits kept
  };
  for (const Case& c : cases) {
    EXPECT_EQ(tinted_attribute(c.current, c.tint), c.expected)
        << int(c.tint.r) << "," << int(c.tint.g) << "," << int(c.tint.b);
  }
}

TEST(LogLine, TimeStampThenSpaceThenMessage) {
  EXPECT_EQ(format_log_line(9, 5, 7, L"Hello"), L"[09:05:07] Hello");
  EXPECT_EQ(format_log_line(23, 59, 0, L""), L"[23:59:00] ");
}

TEST(LogLine, Utf8EncodingReplacesBrokenSurrogates) {
  EXPECT_EQ(to_utf8(L"abc"), "abc");
  EXPECT_EQ(to_utf8(L"Привет"), "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82");
  EXPECT_EQ(to_utf8(L"\u2705"), "\xE2\x9C\x85");
  if constexpr (sizeof(wchar_t) == 2) {
    const wchar_t pair[] = {0xD83D, 0xDE00, 0};  // U+1F600 as a surrogate pair
    EXPECT_EQ(to_utf8(pair), "\xF0\x9F\x98\x80");
    const wchar_t lone_high[] = {L'a', 0xD83D, L'b', 0};
    EXPECT_EQ(to_utf8(lone_high), "a\xEF\xBF\xBD" "b");
    const wchar_t lone_low[] = {0xDE00, 0};
    EXPECT_EQ(to_utf8(lone_low), "\xEF\xBF\xBD");
    const wchar_t high_at_end[] = {L'x', 0xD83D, 0};
    EXPECT_EQ(to_utf8(high_at_end), "x\xEF\xBF\xBD");
  } else {
    const wchar_t astral[] = {static_cast<wchar_t>(0x1F600), 0};
    EXPECT_EQ(to_utf8(astral), "\xF0\x9F\x98\x80");
  }
}

}  // namespace
}  // namespace quillfen::logging
