/*
 * Does the arithmetic behind the overlay's look: steps of opacity and scale, the alpha byte, pixel
 * lengths and font heights. Both step functions share one clamping helper and both font heights
 * one rounding helper. The factor from layout_scale is what callers pass on to scaled and the font
 * functions.
 */
#include "app/overlay/overlay_settings.h"

#include <algorithm>
#include <cmath>

namespace quillfen::overlay {

namespace {
float step(float value, int direction, float by, float low, float high) {
  if (direction < 0) value -= by;
  if (direction > 0) value += by;
  return std::clamp(value, low, high);
}

int font_height(int points, float scale) {
  const long h = std::lroundf(static_cast<float>(points) * scale);
  // A tiny scale rounds to 0, which Windows takes as a request for its default font height; -1
  // keeps the font tiny.
  return h == 0 ? -1 : static_cast<int>(h);
}

}  // namespace

float step_opacity(float opacity, int direction) {
  return step(opacity, direction, kOpacityStep, kMinOpacity, kMaxOpacity);
}

float step_scale(float scale, int direction) {
  return step(scale, direction, kScaleStep, kMinScale, kMaxScale);
}

unsigned char opacity_alpha(float opacity) {
  // The cast truncates: 0.92 × 255 = 234.6 gives 234. Clamping first keeps the product within a
  // byte.
  return static_cast<unsigned char>(std::clamp(opacity, 0.0f, 1.0f) * 255.0f);
}

float layout_scale(float scale, int dpi) {
  return dpi >= 1 ? scale * (static_cast<float>(dpi) / 96.0f) : scale;
}

int scaled(int n, float scale) {
  return static_cast<int>(std::lroundf(static_cast<float>(n) * scale));
}

int title_font_height(float scale) { return font_height(-16, scale); }
int body_font_height(float scale) { return font_height(-15, scale); }

}  // namespace quillfen::overlay
