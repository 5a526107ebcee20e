#include "app/overlay/colours.h"

#include <algorithm>
#include <cmath>

namespace quillfen::overlay {

namespace {
std::uint8_t channel(float c, float m) {
  const long v = std::lround(255.0f * (c + m));
  // Clamped before the narrowing cast, which would otherwise wrap 256 to 0.
  return static_cast<std::uint8_t>(std::clamp(v, 0L, 255L));
}
}  // namespace

const Palette& palette_of(ColourScheme scheme) {
  static constexpr Palette kStandard{
      .worst = palette::red, .plain = palette::white, .good = palette::green,
      .better = palette::blue, .best = palette::purple,
      .victory = palette::green, .defeat = palette::red, .draw = palette::message_grey,
      .mostly_with = palette::green, .mostly_against = palette::red,
      .failure = palette::red};
  // Orange after Okabe and Ito's set for colour-blind readers, blues of two
  // lightnesses and a pink purple. Red-green colour blindness leaves a yellow-blue
  // axis and lightness to tell colours by: orange sits at the yellow end, the blues
  // and the purple at the other, white apart from all by its lightness. Every pair
  // is told apart under simulated protanopia and deuteranopia and each is readable
  // on the background (colours_test.cpp measures both).
  static constexpr Rgb kOrange{230, 159, 0}, kSky{85, 210, 240}, kBlue{0, 145, 255},
      kPinkPurple{229, 121, 167};
  static constexpr Palette kColourBlind{
      .worst = kOrange, .plain = palette::white, .good = kSky, .better = kBlue,
      .best = kPinkPurple,
      // The stronger blue: the sky blue lies too near the draw's grey for a protanope.
      .victory = kBlue, .defeat = kOrange, .draw = palette::message_grey,
      .mostly_with = kBlue, .mostly_against = kOrange,
      .failure = kOrange};
  return scheme == ColourScheme::colour_blind ? kColourBlind : kStandard;
}

Rgb dimmed(Rgb colour) {
  // Two parts background to three parts colour: still readable, plainly not fresh.
  const auto mix = [](std::uint8_t c, std::uint8_t bg) {
    return static_cast<std::uint8_t>((3 * c + 2 * bg + 2) / 5);
  };
  return {mix(colour.r, palette::background.r), mix(colour.g, palette::background.g),
          mix(colour.b, palette::background.b)};
}

Rgb hsv_to_rgb(float hue, float saturation, float value) {
  const float chroma = value * saturation;
  // The sixth of the colour wheel the hue lies in: hue 210 gives 3.5, so x is half the chroma, and
  // with saturation 0.85 and value 1 the result is (38, 147, 255).
  const float sector = std::fmod(hue / 60.0f, 6.0f);
  const float x = chroma * (1.0f - std::fabs(std::fmod(sector, 2.0f) - 1.0f));
  float r = 0, g = 0, b = 0;
  if (sector < 1) {
    r = chroma, g = x;
  } else if (sector < 2) {
    r = x, g = chroma;
  } else if (sector < 3) {
    g = chroma, b = x;
  } else if (sector < 4) {
    g = x, b = chroma;
  } else if (sector < 5) {
    r = x, b = chroma;
  } else {
    r = chroma, b = x;
  }
  const float m = value - chroma;
  return Rgb{channel(r, m), channel(g, m), channel(b, m)};
}

Rgb rainbow_colour(std::uint32_t tick_ms) {
  // Whole degrees, one per 10 ms: tick 3600 is back at hue 0.
  const float hue = std::fmod(static_cast<float>(tick_ms / 10), 360.0f);
  return hsv_to_rgb(hue, 0.85f, 1.0f);
}

Rgb battles_colour(std::uint32_t battles, std::uint32_t tick_ms, const Palette& palette) {
  if (battles >= 100000) return rainbow_colour(tick_ms);
  if (battles <= 5000) return palette.plain;
  if (battles <= 20000) return palette.good;
  if (battles <= 50000) return palette.better;
  return palette.best;
}

Rgb win_rate_colour(std::optional<float> win_rate, const Palette& palette) {
  if (!win_rate || *win_rate < 45.0f) return palette.worst;
  if (*win_rate >= 70.0f) return palette.best;
  if (*win_rate >= 60.0f) return palette.better;
  if (*win_rate >= 50.0f) return palette.good;
  return palette.plain;
}

Rgb avg_damage_colour(std::optional<float> avg_damage, const Palette& palette) {
  if (!avg_damage) return palette::missing_grey;
  if (*avg_damage <= 1500.0f) return palette.plain;
  if (*avg_damage <= 2000.0f) return palette.good;
  if (*avg_damage <= 2500.0f) return palette.better;
  return palette.best;
}

}  // namespace quillfen::overlay
