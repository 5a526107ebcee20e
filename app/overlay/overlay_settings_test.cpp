/*
 * Checks the settings arithmetic at its edges: steps that meet a limit, lengths that fall on a
 * half, and scales combined with a screen DPI.
 */
#include "app/overlay/overlay_settings.h"

#include <gtest/gtest.h>

namespace quillfen::overlay {
namespace {

TEST(OpacityAndScale, StepsClampAtTheirLimits) {
  float o = kDefaultOpacity;
  EXPECT_EQ(opacity_alpha(o), 234);
  // Twelve steps of 0.05 take 0.92 down to 0.32; each subtraction may round, hence the tolerance.
  for (int i = 0; i < 12; ++i) o = step_opacity(o, -1);
  EXPECT_NEAR(o, 0.32f, 1e-4f);
  // A full step would give 0.27, so the lower limit takes over.
  o = step_opacity(o, -1);
  EXPECT_FLOAT_EQ(o, 0.3f);
  EXPECT_FLOAT_EQ(step_opacity(o, -5), 0.3f);
  // 0.92 goes to 0.97, then 1.02 is clamped to 1.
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
    // At the maximum step_scale returns the same value, so the loop condition alone would never
    // end the loop.
    if (s >= kMaxScale) break;
  }
  EXPECT_FLOAT_EQ(layout_scale(1.0f, 144), 1.5f);
  EXPECT_FLOAT_EQ(layout_scale(1.0f, 120), 1.25f);
  EXPECT_FLOAT_EQ(layout_scale(1.5f, 192), 3.0f);
  // A DPI of 0 counts as unknown and leaves the scale untouched.
  EXPECT_EQ(layout_scale(1.1f, 0), 1.1f);
  EXPECT_EQ(scaled(320, layout_scale(1.0f, 144)), 480);
  EXPECT_EQ(title_font_height(layout_scale(1.0f, 144)), -24);
  EXPECT_EQ(body_font_height(layout_scale(1.0f, 120)), -19);  // -18.75
}

}  // namespace
}  // namespace quillfen::overlay
