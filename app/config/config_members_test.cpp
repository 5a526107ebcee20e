/*
 * Pins the reading and writing rules of the configuration members with literal texts and small
 * JSON documents. The display-field cases compare the ten-character text, so most of them exercise
 * the reader and display_fields_text together. Position cases go through positions_of, which
 * parses a document and reads its overlay_positions. Where a setting has a writer, its output is
 * fed back to the reader so that the two cannot drift apart unnoticed.
 */
#include "app/config/config_members.h"

#include "app/minjson/dump.h"
#include "app/minjson/parse.h"

#include <gtest/gtest.h>

namespace quillfen::config {
namespace {

using Text = std::optional<std::string>;

TEST(ConfigInt, ReadsLikeAStandardDecimalConversion) {
  struct Case {
    const char* text;
    std::optional<int> expected;
  };
  // The rows around 2147483647 and -2147483648 lie on both sides of each int limit. The lowest int
  // is written as -2147483647 - 1 because the literal 2147483648 does not fit an int.
  const Case cases[] = {
      {"3", 3},           {" 3", 3},           {"3x", 3},       {"+3", 3},
      {"\t\n-12", -12},   {"007", 7},          {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},        {"2147483648", std::nullopt},
      {"-2147483649", std::nullopt},           {"99999999999999999999", std::nullopt},
      {"", std::nullopt}, {"x3", std::nullopt}, {"+", std::nullopt}, {"- 3", std::nullopt},
      {"+-3", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(parse_config_int(c.text), c.expected) << c.text;
}

TEST(ConfigNumbers, SortModeAndNicknameLengthRules) {
  EXPECT_EQ(startup_sort_mode(std::nullopt).mode, 1);
  EXPECT_TRUE(startup_sort_mode(std::nullopt).store_default);
  // Too high, too low, no digits and empty all give the same mode as an absent member; only
  // store_default tells them apart.
  for (const char* invalid : {"7", "0", "abc", ""}) {
    EXPECT_EQ(startup_sort_mode(Text(invalid)).mode, 1) << invalid;
    EXPECT_FALSE(startup_sort_mode(Text(invalid)).store_default) << invalid;
  }
  // The leading blank is skipped and the trailing one ends the conversion.
  EXPECT_EQ(startup_sort_mode(Text(" 4 ")).mode, 4);

  // The same "7" that start-up replaces by 1 is limited to 5 here.
  EXPECT_EQ(overlay_sort_mode(Text("7")), 5);
  EXPECT_EQ(overlay_sort_mode(Text("-2")), 1);
  EXPECT_EQ(overlay_sort_mode(Text("zz")), 1);
  EXPECT_EQ(overlay_sort_mode(std::nullopt), 1);
  EXPECT_EQ(overlay_sort_mode(Text("3")), 3);

  EXPECT_EQ(overlay_max_nick_chars(Text("2")), 3);
  EXPECT_EQ(overlay_max_nick_chars(Text("100")), 24);
  EXPECT_EQ(overlay_max_nick_chars(Text("12abc")), 12);
  EXPECT_EQ(overlay_max_nick_chars(Text("none")), 24);
  EXPECT_EQ(overlay_max_nick_chars(std::nullopt), 24);
}

TEST(ConfigTexts, RegionAndFontStyleAreExactWords) {
  EXPECT_EQ(valid_region(Text("eu")), Text("eu"));
  EXPECT_EQ(valid_region(Text("asia")), Text("asia"));
  EXPECT_EQ(valid_region(Text("EU")), std::nullopt);
  EXPECT_EQ(valid_region(Text("ru")), std::nullopt);
  EXPECT_EQ(valid_region(std::nullopt), std::nullopt);

  EXPECT_FALSE(bold_font(Text("normal")));
  EXPECT_TRUE(bold_font(Text("bold")));
  // The comparison is case-sensitive, so this is not the word that turns bold off.
  EXPECT_TRUE(bold_font(Text("Normal")));
  EXPECT_TRUE(bold_font(std::nullopt));
}

TEST(DisplayFieldsText, ShortTextsKeepDefaultsAndWritersWriteTen) {
  const DisplayFields defaults;
  // The two zeros are smart display, sixth, and tank statistics, eighth.
  EXPECT_EQ(display_fields_text(defaults), "1111101011");
  EXPECT_EQ(display_fields_text(read_display_fields(std::nullopt)), "1111101011");
  EXPECT_EQ(display_fields_text(read_display_fields(Text("0000"))), "1111101011");
  // Five characters set the columns; smart display stays off, the averages on.
  EXPECT_EQ(display_fields_text(read_display_fields(Text("10101"))), "1010101011");
  // Characters other than '1' switch a field off rather than keep its default. The sixth character
  // turns smart display on, and the last four fields keep their defaults, 1011.
  EXPECT_EQ(display_fields_text(read_display_fields(Text("x1y1z1"))), "0101011011");
  // A seven-character text of an earlier version keeps the tank column off; an
  // eight-character one leaves the history's two fields on.
  EXPECT_EQ(display_fields_text(read_display_fields(Text("0000010"))), "0000010011");
  EXPECT_EQ(display_fields_text(read_display_fields(Text("00000001"))), "0000000111");
  // Nine characters reach the session line but not the met-before cell, which stays on.
  EXPECT_EQ(display_fields_text(read_display_fields(Text("000000000"))), "0000000001");
  EXPECT_EQ(display_fields_text(read_display_fields(Text("0000000001"))), "0000000001");
  EXPECT_EQ(display_fields_text(read_display_fields(Text("0000000010"))), "0000000010");
  // The eleventh character is ignored.
  EXPECT_EQ(display_fields_text(read_display_fields(Text("11111111111"))), "1111111111");
}

TEST(DisplayFieldsBits, NineFieldsTravelAsBitsAndSmartDisplayStays) {
  DisplayFields f = read_display_fields(Text("1111111111"));
  // Bits 0, 2, 5 and 7 are set: nick, battles, averages and session line. The sixth character of
  // the text below is still '1' because smart display has no bit.
  apply_display_fields_bits(0b010100101, f);
  EXPECT_EQ(display_fields_text(f), "1010011010");
  EXPECT_EQ(display_fields_bits(f), 0b010100101u);
  // Bits above 8 are set as well and must have no effect.
  apply_display_fields_bits(0xFFFFFFFFu, f);
  EXPECT_EQ(display_fields_text(f), "1111111111");
  // The '1' is smart display and adds no bit; bits 7 and 8 come from the defaults of the two
  // fields the text does not reach.
  EXPECT_EQ(display_fields_bits(read_display_fields(Text("0000010"))), 0b110000000u);
  // Tank statistics is the eighth character but bit 6.
  EXPECT_EQ(display_fields_bits(read_display_fields(Text("0000000100"))), 0b1000000u);
}

OverlayPositions positions_of(const char* json) {
  const std::optional<minjson::Value> root = minjson::parse(json);
  EXPECT_TRUE(root.has_value()) << json;
  // After a failed parse the expectation above is already recorded, and an empty value is read
  // instead of dereferencing an empty optional.
  return read_overlay_positions(root.value_or(minjson::Value()));
}

// A coordinate stored alone is kept: the window takes it and its default place
// for the other one.
TEST(OverlayPositionsReading, NumbersAreLimitedAndEachCoordinateStandsAlone) {
  OverlayPositions p = positions_of(
      R"({"overlay_positions":{"opacity":0.92,"scale":5,"left":{"x":100.7,"y":-3.2},)"
      R"("right":{"x":1800}}})");
  EXPECT_EQ(p.opacity, 0.92f);
  EXPECT_EQ(p.scale, 2.0f);
  // The fraction is cut toward zero, so -3.2 becomes -3 and not -4.
  EXPECT_EQ(p.left, (StoredPoint{100, -3}));
  EXPECT_EQ(p.right, (StoredPoint{1800, std::nullopt}));

  p = positions_of(R"({"overlay_positions":{"opacity":"0.5","scale":0.1,)"
                   R"("left":{"x":"1","y":2},"right":{"x":-99999999999,"y":0}}})");
  // A number written as a string is unusable and leaves the member empty, while the real number
  // 0.1 is limited to 0.5.
  EXPECT_FALSE(p.opacity.has_value());
  EXPECT_EQ(p.scale, 0.5f);
  EXPECT_EQ(p.left, (StoredPoint{std::nullopt, 2}));
  // A value below the int range is pinned to the lowest int.
  EXPECT_EQ(p.right, (StoredPoint{-2147483647 - 1, 0}));

  for (const char* nothing : {"[]", "{}", R"({"overlay_positions":[1]})",
                              R"({"overlay_positions":{"left":7,"opacity":null}})"}) {
    // In turn: a root that is not an object, an absent member, a member that is an array, and
    // members of the wrong type inside a valid object.
    p = positions_of(nothing);
    EXPECT_FALSE(p.opacity || p.scale || p.left.x || p.left.y || p.right.x || p.right.y)
        << nothing;
  }
}

TEST(OverlaySettingsReading, WholeRootWithDefaultsForWhatIsUnusable) {
  const std::optional<minjson::Value> root = minjson::parse(
      R"({"sort_mode":"9","max_nick_chars":"x","display_fields":"0111110","font_style":"normal",)"
      R"("overlay_positions":{"opacity":"0.5","scale":1.5,"right":{"y":70}}})");
  // ASSERT rather than EXPECT, because dereferencing an empty root below would be undefined.
  ASSERT_TRUE(root);
  const OverlaySettings s = read_overlay_settings(*root);
  // "9" is a number and is limited to the maximum; "x" has no digits and takes the default, which
  // for nicknames equals the maximum.
  EXPECT_EQ(s.sort_mode, kMaxSortMode);
  EXPECT_EQ(s.max_nick_chars, kMaxNickChars);
  // Seven characters are stored; the last three, 011, are defaults.
  EXPECT_EQ(display_fields_text(s.fields), "0111110011");
  EXPECT_FALSE(s.bold_font);
  EXPECT_EQ(s.opacity, kDefaultOpacity);
  EXPECT_EQ(s.scale, 1.5f);
  EXPECT_EQ(s.right, (StoredPoint{std::nullopt, 70}));
  EXPECT_EQ(read_overlay_settings(minjson::Value()).sort_mode, kDefaultSortMode);
}

// Streamer mode is only ever on by the exact word its writer stores; anything else
// ("On", "1", "true") leaves the nicknames visible as before.
TEST(StreamerModeSetting, OnOnlyByTheStoredWord) {
  // The writer's own text is read back, so changing the word on one side only would fail here.
  EXPECT_TRUE(streamer_mode(Text(std::string(streamer_mode_text(true)))));
  EXPECT_FALSE(streamer_mode(Text(std::string(streamer_mode_text(false)))));
  for (const char* other : {"On", "1", "true", " on", ""}) {
    EXPECT_FALSE(streamer_mode(Text(other))) << other;
  }
  EXPECT_FALSE(streamer_mode(std::nullopt));
}

// Files from before the setting have no member and keep the colours they had.
TEST(ColourSchemeSetting, ColourBlindOnlyByTheStoredWord) {
  for (ColourScheme scheme : {ColourScheme::standard, ColourScheme::colour_blind}) {
    EXPECT_EQ(colour_scheme(Text(std::string(colour_scheme_text(scheme)))), scheme);
  }
  EXPECT_EQ(colour_scheme(std::nullopt), ColourScheme::standard);
  for (const char* other : {"Colour_blind", "colour-blind", "color_blind", "1", ""}) {
    EXPECT_EQ(colour_scheme(Text(other)), ColourScheme::standard) << other;
  }
  EXPECT_TRUE(is_settings_member("colour_scheme"));
}

TEST(OverlayPositionsWriting, SinglePrecisionWidenedAndPointsAsObjects) {
  std::string out;
  minjson::dump_settings(overlay_factor_value(0.92f), out, 0);
  // Widening 0.92f to double gives slightly more than 0.92; six decimals hide the difference.
  EXPECT_EQ(out, "0.920000");
  const minjson::Value point = overlay_point_value({100, -5});
  EXPECT_EQ(point.find_number("x"), 100.0);
  EXPECT_EQ(point.find_number("y"), -5.0);
  minjson::Value root(minjson::Object{});
  root.set("overlay_positions", minjson::Object{{"left", point}});
  // The written point must come back unchanged through the reader, including its negative
  // coordinate.
  EXPECT_EQ(read_overlay_positions(root).left, (StoredPoint{100, -5}));
}

}  // namespace
}  // namespace quillfen::config
