#include "app/overlay/overlay_settings.h"

#include <gtest/gtest.h>

#include "app/minjson/minjson.h"

namespace quillfen::overlay {
namespace {

minjson::Value parse(const char* text) {
  auto v = minjson::parse(text);
  EXPECT_TRUE(v.has_value()) << text;
  return v ? *v : minjson::Value();
}

TEST(OpacityAndScale, StepsClampAtTheirLimits) {
  float o = kDefaultOpacity;
  EXPECT_EQ(opacity_alpha(o), 234);
  for (int i = 0; i < 12; ++i) o = step_opacity(o, -1);
  EXPECT_NEAR(o, 0.32f, 1e-4f);
  o = step_opacity(o, -1);
  EXPECT_FLOAT_EQ(o, 0.3f);
  EXPECT_FLOAT_EQ(step_opacity(o, -5), 0.3f);
  EXPECT_FLOAT_EQ(step_opacity(step_opacity(kDefaultOpacity, 1), 1), 1.0f);
  EXPECT_FLOAT_EQ(step_opacity(0.5f, 0), 0.5f);

  float s = 1.0f;
  for (int i = 0; i < 5; ++i) s = step_scale(s, -1);
  EXPECT_NEAR(s, 0.5f, 1e-6f);
  EXPECT_FLOAT_EQ(step_scale(s, -1), 0.5f);
  s = 1.0f;
  for (int i = 0; i < 10; ++i) s = step_scale(s, 1);
  EXPECT_FLOAT_EQ(s, 2.0f);
}

TEST(ScaledLengths, RoundHalfAwayAndFontsNeverZero) {
  EXPECT_EQ(scaled(10, 1.0f), 10);
  EXPECT_EQ(scaled(5, 0.5f), 3);   // 2.5 rounds up
  EXPECT_EQ(scaled(14, 1.5f), 21);
  EXPECT_EQ(title_font_height(1.0f), -16);
  EXPECT_EQ(body_font_height(0.5f), -8);  // -7.5 rounds away from zero
  EXPECT_EQ(body_font_height(0.0f), -1);
}

TEST(ScaledLengths, FollowTheScreenDpi) {
  // 96 DPI leaves every player scale exactly as it was.
  for (float s = kMinScale; s <= kMaxScale; s = step_scale(s, 1)) {
    EXPECT_EQ(layout_scale(s, 96), s);
    if (s >= kMaxScale) break;
  }
  EXPECT_FLOAT_EQ(layout_scale(1.0f, 144), 1.5f);
  EXPECT_FLOAT_EQ(layout_scale(1.0f, 120), 1.25f);
  EXPECT_FLOAT_EQ(layout_scale(1.5f, 192), 3.0f);
  EXPECT_EQ(layout_scale(1.1f, 0), 1.1f);
  EXPECT_EQ(scaled(320, layout_scale(1.0f, 144)), 480);
  EXPECT_EQ(title_font_height(layout_scale(1.0f, 144)), -24);
  EXPECT_EQ(body_font_height(layout_scale(1.0f, 120)), -19);  // -18.75
}

TEST(ConfigInt, ReadsLikeTheCLibrary) {
  const std::pair<const char*, std::optional<int>> cases[] = {
      {"3", 3},   {" 3", 3},     {"3x", 3},        {"+3", 3},           {"-2", -2},
      {"", {}},   {"x3", {}},    {"+", {}},        {"2147483647", 2147483647},
      {"2147483648", {}},        {"-2147483648", -2147483647 - 1},    {"99999999999999", {}}};
  for (auto [text, expected] : cases) EXPECT_EQ(parse_config_int(text), expected) << text;
}

TEST(DisplayFieldsText, RoundTripAndShortTexts) {
  DisplayFields f;
  EXPECT_EQ(encode_display_fields(f), "1111101");
  apply_display_fields("01010", f);  // five characters leave smart and averages
  EXPECT_EQ(encode_display_fields(f), "0101001");
  apply_display_fields("1111", f);   // too short: ignored
  EXPECT_EQ(encode_display_fields(f), "0101001");
  apply_display_fields("10x0111", f);
  EXPECT_EQ(encode_display_fields(f), "1000111");
  apply_display_bits(0b100101, f);
  EXPECT_EQ(encode_display_fields(f), "1010011");
  apply_display_bits(0xFFFFFFFFu, f);
  EXPECT_TRUE(f.show_nick && f.show_averages && f.smart_mode);
}

TEST(StoredValues, OnlyFiniteNumbersOfTheRightShape) {
  const minjson::Value root = parse(R"({"overlay_positions":{"opacity":0.1,"scale":"2",
      "left":{"x":12.9,"y":"7"},"right":{"x":-1900.5,"y":60}}, "font_style":"normal"})");
  EXPECT_FLOAT_EQ(*stored_opacity(root), 0.3f);  // clamped
  EXPECT_FALSE(stored_scale(root));
  const StoredPosition left = stored_position(root, "left");
  EXPECT_EQ(left.x, 12);
  EXPECT_FALSE(left.y);
  EXPECT_EQ(stored_position(root, "right").x, -1900);
  EXPECT_FALSE(stored_position(root, "middle").x);
  EXPECT_EQ(stored_bold(root), false);
  EXPECT_EQ(stored_bold(parse(R"({"font_style":"bold!"})")), true);
  EXPECT_FALSE(stored_bold(parse("[]")));
  EXPECT_FALSE(stored_opacity(parse(R"({"overlay_positions":[]})")));
}

}  // namespace
}  // namespace quillfen::overlay
