#include "app/overlay/colours.h"

#include <algorithm>
#include <cmath>

namespace quillfen::overlay {

namespace {
std::uint8_t channel(float c, float m) {
  const long v = std::lround(255.0f * (c + m));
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
  // Orange and blue after Okabe and Ito's set for colour-blind readers; the plain
  // band stays white, which differs from both in lightness.
  static constexpr Palette kColourBlind{
      .worst = {230, 159, 0}, .plain = palette::white, .good = {86, 180, 233},
      .better = {0, 158, 255}, .best = {204, 121, 167},
      .victory = {86, 180, 233}, .defeat = {230, 159, 0}, .draw = palette::message_grey,
      .mostly_with = {86, 180, 233}, .mostly_against = {230, 159, 0},
      .failure = {230, 159, 0}};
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
  const float hue = std::fmod(static_cast<float>(tick_ms / 10), 360.0f);
  return hsv_to_rgb(hue, 0.85f, 1.0f);
}

Rgb battles_colour(std::uint32_t battles, std::uint32_t tick_ms) {
  if (battles >= 100000) return rainbow_colour(tick_ms);
  if (battles <= 5000) return palette::white;
  if (battles <= 20000) return palette::green;
  if (battles <= 50000) return palette::blue;
  return palette::purple;
}

Rgb win_rate_colour(std::optional<float> win_rate) {
  if (!win_rate || *win_rate < 45.0f) return palette::red;
  if (*win_rate >= 70.0f) return palette::purple;
  if (*win_rate >= 60.0f) return palette::blue;
  if (*win_rate >= 50.0f) return palette::green;
  return palette::white;
}

Rgb avg_damage_colour(std::optional<float> avg_damage) {
  if (!avg_damage) return palette::missing_grey;
  if (*avg_damage <= 1500.0f) return palette::white;
  if (*avg_damage <= 2000.0f) return palette::green;
  if (*avg_damage <= 2500.0f) return palette::blue;
  return palette::purple;
}

}  // namespace quillfen::overlay
