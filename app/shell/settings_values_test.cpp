/*
 * Checks the number parser, the sort-mode fallback and the display-field conversions, mostly at
 * their edges: int limits, missing digits, and texts shorter or longer than the seven switches.
 */
#include "app/shell/settings_values.h"

#include <gtest/gtest.h>

namespace quillfen::shell {
namespace {

TEST(StoredNumbers, ReadLikeAStandardConversion) {
  // An empty `{}` stands for no value. The smallest int is written as -2147483647 - 1 because
  // 2147483648 does not fit an int literal.
  const struct {
    std::string_view text;
    std::optional<int> value;
  } cases[] = {
      {"3", 3},   {" 3", 3},    {"3a", 3},      {"+3", 3},     {"-7", -7},  {"\t\n12x", 12},
      {"", {}},   {"a3", {}},   {"+", {}},      {"- 3", {}},   {"2147483647", 2147483647},
      {"2147483648", {}},       {"-2147483648", -2147483647 - 1}, {"99999999999999999999", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(parse_decimal(c.text), c.value) << c.text;
  EXPECT_EQ(parse_decimal(std::wstring_view(L" 30")), 30);
}

TEST(StoredNumbers, StartupSortModeFallsBackToOne) {
  EXPECT_EQ(startup_sort_mode("4"), 4);
  EXPECT_EQ(startup_sort_mode("0"), 1);
  EXPECT_EQ(startup_sort_mode("7"), 1);
  EXPECT_EQ(startup_sort_mode("x"), 1);
}

TEST(DisplayFieldsText, ShortTextsKeepDefaultsAndWritesHaveSevenCharacters) {
  EXPECT_EQ(DisplayFields::parse("").text(), "1111101");
  EXPECT_EQ(DisplayFields::parse("0000").text(), "1111101");
  EXPECT_EQ(DisplayFields::parse("10101").text(), "1010101");
  EXPECT_EQ(DisplayFields::parse("111111").text(), "1111111");
  // The 'x' reads as off, the seventh character '1' turns team averages on, and the eighth
  // character is ignored.
  EXPECT_EQ(DisplayFields::parse("0x000012").text(), "0000001");
}

TEST(DisplayFieldsText, OverlayMaskSkipsSmartDisplay) {
  // Bits 0 to 4 give 0x1F and team averages add 0x20.
  EXPECT_EQ(DisplayFields::parse("1111101").overlay_mask(), 0x3Fu);
  EXPECT_EQ(DisplayFields::parse("0100010").overlay_mask(), 0x02u);
  EXPECT_EQ(DisplayFields::parse("0000001").overlay_mask(), 0x20u);
}

}  // namespace
}  // namespace quillfen::shell
