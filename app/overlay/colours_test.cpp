#include "app/overlay/colours.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quillfen::overlay {
namespace {

// The colour-blind scheme's colours as a reviewer reads them here.
constexpr Rgb kOrange{230, 159, 0}, kSky{85, 210, 240}, kBlue{0, 145, 255},
    kPinkPurple{229, 121, 167};

enum class Rule { battles, win_rate, avg_damage };

struct ThresholdRow {
  Rule rule;
  std::optional<double> value;
  Rgb standard, colour_blind;
};

Rgb colour_by(Rule rule, std::optional<double> value, const Palette& p) {
  switch (rule) {
    case Rule::battles:
      return battles_colour(static_cast<std::uint32_t>(*value), 0, p);
    case Rule::win_rate:
      return win_rate_colour(value ? std::optional<float>(static_cast<float>(*value)) : std::nullopt, p);
    case Rule::avg_damage:
      return avg_damage_colour(value ? std::optional<float>(static_cast<float>(*value)) : std::nullopt,
                               p);
  }
  return {};
}

// Every threshold of the value rules on both sides, in both schemes. The tank
// statistics cells and the team averages take the same rules (team_table_test.cpp).
TEST(ColourRules, EveryThresholdInBothSchemes) {
  const Rgb rainbow = rainbow_colour(0);
  const ThresholdRow rows[] = {
      {Rule::battles, 0, palette::white, palette::white},
      {Rule::battles, 5000, palette::white, palette::white},
      {Rule::battles, 5001, palette::green, kSky},
      {Rule::battles, 20000, palette::green, kSky},
      {Rule::battles, 20001, palette::blue, kBlue},
      {Rule::battles, 50000, palette::blue, kBlue},
      {Rule::battles, 50001, palette::purple, kPinkPurple},
      {Rule::battles, 99999, palette::purple, kPinkPurple},
      {Rule::battles, 100000, rainbow, rainbow},
      {Rule::win_rate, std::nullopt, palette::red, kOrange},
      {Rule::win_rate, 0.0, palette::red, kOrange},
      {Rule::win_rate, 44.99, palette::red, kOrange},
      {Rule::win_rate, 45.0, palette::white, palette::white},
      {Rule::win_rate, 49.99, palette::white, palette::white},
      {Rule::win_rate, 50.0, palette::green, kSky},
      {Rule::win_rate, 59.99, palette::green, kSky},
      {Rule::win_rate, 60.0, palette::blue, kBlue},
      {Rule::win_rate, 69.99, palette::blue, kBlue},
      {Rule::win_rate, 70.0, palette::purple, kPinkPurple},
      {Rule::win_rate, 100.0, palette::purple, kPinkPurple},
      {Rule::avg_damage, std::nullopt, palette::missing_grey, palette::missing_grey},
      {Rule::avg_damage, 1500.0, palette::white, palette::white},
      {Rule::avg_damage, 1500.5, palette::green, kSky},
      {Rule::avg_damage, 2000.0, palette::green, kSky},
      {Rule::avg_damage, 2000.5, palette::blue, kBlue},
      {Rule::avg_damage, 2500.0, palette::blue, kBlue},
      {Rule::avg_damage, 2501.0, palette::purple, kPinkPurple},
  };
  const char* names[] = {"battles", "win rate", "damage"};
  for (const ThresholdRow& row : rows) {
    const std::string what = std::string(names[static_cast<int>(row.rule)]) + " " +
                             (row.value ? std::to_string(*row.value) : "absent");
    EXPECT_EQ(colour_by(row.rule, row.value, palette_of(ColourScheme::standard)), row.standard)
        << what;
    EXPECT_EQ(colour_by(row.rule, row.value, palette_of(ColourScheme::colour_blind)),
              row.colour_blind)
        << what;
  }
}

// How a colour looks to a reader, as CIELAB, and its luminance.
struct Seen {
  double l, a, b, luminance;
};

double linear(std::uint8_t c) {
  const double v = c / 255.0;
  return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

using Matrix = std::array<std::array<double, 3>, 3>;
// Machado, Oliveira and Fernandes (2009), severity 1.0, on linear RGB: the
// simulation of full protanopia and deuteranopia most tools use today.
constexpr Matrix kNormal{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
constexpr Matrix kProtanopia{{{0.152286, 1.052583, -0.204868},
                              {0.114503, 0.786281, 0.099216},
                              {-0.003882, -0.048116, 1.051998}}};
constexpr Matrix kDeuteranopia{{{0.367322, 0.860646, -0.227968},
                                {0.280085, 0.672501, 0.047413},
                                {-0.011820, 0.042940, 0.968881}}};

Seen seen(Rgb colour, const Matrix& vision) {
  const double in[3] = {linear(colour.r), linear(colour.g), linear(colour.b)};
  double c[3];
  for (int i = 0; i < 3; ++i) {
    c[i] = std::clamp(vision[i][0] * in[0] + vision[i][1] * in[1] + vision[i][2] * in[2], 0.0, 1.0);
  }
  const double x = (0.4124564 * c[0] + 0.3575761 * c[1] + 0.1804375 * c[2]) / 0.95047;
  const double y = 0.2126729 * c[0] + 0.7151522 * c[1] + 0.0721750 * c[2];
  const double z = (0.0193339 * c[0] + 0.1191920 * c[1] + 0.9503041 * c[2]) / 1.08883;
  const auto f = [](double t) {
    return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16.0) / 116.0;
  };
  return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z)), y};
}

double degrees(double radians) { return radians * 180.0 / std::numbers::pi; }
double radians(double degrees) { return degrees * std::numbers::pi / 180.0; }

// CIEDE2000 (Sharma, Wu and Dalal 2005).
double delta_e_2000(const Seen& one, const Seen& two) {
  const double c1 = std::hypot(one.a, one.b), c2 = std::hypot(two.a, two.b);
  const double c_mean7 = std::pow((c1 + c2) / 2, 7);
  const double g = 0.5 * (1 - std::sqrt(c_mean7 / (c_mean7 + std::pow(25.0, 7))));
  const double a1 = (1 + g) * one.a, a2 = (1 + g) * two.a;
  const double cp1 = std::hypot(a1, one.b), cp2 = std::hypot(a2, two.b);
  const auto hue = [](double b, double a) {
    const double h = degrees(std::atan2(b, a));
    return h < 0 ? h + 360 : h;
  };
  const double h1 = hue(one.b, a1), h2 = hue(two.b, a2);
  double dh = 0;
  if (cp1 * cp2 != 0) {
    dh = h2 - h1;
    if (dh > 180) dh -= 360;
    if (dh < -180) dh += 360;
  }
  const double d_l = two.l - one.l, d_c = cp2 - cp1;
  const double d_h = 2 * std::sqrt(cp1 * cp2) * std::sin(radians(dh / 2));
  const double l_mean = (one.l + two.l) / 2, c_mean = (cp1 + cp2) / 2;
  double h_mean = h1 + h2;
  if (cp1 * cp2 != 0) {
    h_mean = std::fabs(h1 - h2) <= 180 ? (h1 + h2) / 2
             : h1 + h2 < 360           ? (h1 + h2 + 360) / 2
                                       : (h1 + h2 - 360) / 2;
  }
  const double t = 1 - 0.17 * std::cos(radians(h_mean - 30)) + 0.24 * std::cos(radians(2 * h_mean)) +
                   0.32 * std::cos(radians(3 * h_mean + 6)) - 0.20 * std::cos(radians(4 * h_mean - 63));
  const double rotation = 30 * std::exp(-std::pow((h_mean - 275) / 25, 2));
  const double c_mean_7 = std::pow(c_mean, 7);
  const double r_c = 2 * std::sqrt(c_mean_7 / (c_mean_7 + std::pow(25.0, 7)));
  const double s_l = 1 + 0.015 * std::pow(l_mean - 50, 2) / std::sqrt(20 + std::pow(l_mean - 50, 2));
  const double s_c = 1 + 0.045 * c_mean, s_h = 1 + 0.015 * c_mean * t;
  const double r_t = -std::sin(radians(2 * rotation)) * r_c;
  return std::sqrt(std::pow(d_l / s_l, 2) + std::pow(d_c / s_c, 2) + std::pow(d_h / s_h, 2) +
                   r_t * (d_c / s_c) * (d_h / s_h));
}

TEST(ColourDistance, MatchesThePublishedCiede2000Pairs) {
  // Pairs 1, 7 and 17 of Sharma, Wu and Dalal's test data.
  EXPECT_NEAR(delta_e_2000({50, 2.6772, -79.7751, 0}, {50, 0, -82.7485, 0}), 2.0425, 1e-4);
  EXPECT_NEAR(delta_e_2000({50, 0, 0, 0}, {50, -1, 2, 0}), 2.3669, 1e-4);
  EXPECT_NEAR(delta_e_2000({50, 2.5, 0, 0}, {73, 25, -18, 0}), 27.1492, 1e-4);
}

// Two bands must differ at a glance, in text 15 px high: a CIEDE2000 difference of
// 15 or more, where 1 is the least difference one sees between two large patches
// side by side. The standard red and green, the pair a deuteranope mixes up, are 8
// apart to him. Every colour keeps WCAG's contrast for text, 4.5 : 1, on the
// background, so that the blues stay readable over the game.
constexpr double kLeastDifference = 15.0;
constexpr double kLeastContrast = 4.5;

struct Vision {
  const char* name;
  const Matrix* matrix;
};
constexpr Vision kVisions[] = {{"normal", &kNormal},
                               {"protanopia", &kProtanopia},
                               {"deuteranopia", &kDeuteranopia}};

// Colours that stand side by side in one place, with the names a failure prints.
using Group = std::vector<std::pair<const char*, Rgb>>;

std::vector<Group> judging_groups(const Palette& p) {
  return {{{"worst", p.worst}, {"plain", p.plain}, {"good", p.good}, {"better", p.better},
           {"best", p.best}},
          {{"victory", p.victory}, {"defeat", p.defeat}, {"draw", p.draw}},
          {{"mostly with", p.mostly_with}, {"mostly against", p.mostly_against}}};
}

// The pairs of a group that a reader of `vision` cannot tell apart.
std::vector<std::string> confused_pairs(const Group& group, const Vision& vision) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < group.size(); ++i) {
    for (std::size_t j = i + 1; j < group.size(); ++j) {
      const double d = delta_e_2000(seen(group[i].second, *vision.matrix),
                                    seen(group[j].second, *vision.matrix));
      if (d < kLeastDifference) {
        out.push_back(std::string(vision.name) + ": " + group[i].first + " and " +
                      group[j].first + " " + std::to_string(d));
      }
    }
  }
  return out;
}

TEST(ColourBlindScheme, EveryPairToldApartAndReadableOnTheBackground) {
  const Palette& p = palette_of(ColourScheme::colour_blind);
  for (const Vision& vision : kVisions) {
    const double background = seen(palette::background, *vision.matrix).luminance;
    for (const Group& group : judging_groups(p)) {
      EXPECT_EQ(confused_pairs(group, vision), std::vector<std::string>{});
      for (const auto& [name, colour] : group) {
        const double contrast = (seen(colour, *vision.matrix).luminance + 0.05) / (background + 0.05);
        EXPECT_GE(contrast, kLeastContrast) << vision.name << ": " << name;
      }
    }
  }
  EXPECT_NE(p.good, p.better);
}

// What the scheme is for: the same measure finds the standard scheme's red and
// green confused under deuteranopia, in the bands and in a battle's result.
TEST(ColourBlindScheme, TheStandardSchemeFailsTheSameMeasure) {
  const std::vector<Group> groups = judging_groups(palette_of(ColourScheme::standard));
  const Vision& deuteranopia = kVisions[2];
  const std::vector<std::string> bands = confused_pairs(groups[0], deuteranopia);
  EXPECT_TRUE(std::any_of(bands.begin(), bands.end(), [](const std::string& pair) {
    return pair.starts_with("deuteranopia: worst and good");
  })) << ::testing::PrintToString(bands);
  EXPECT_FALSE(confused_pairs(groups[1], deuteranopia).empty());
}

}  // namespace
}  // namespace quillfen::overlay
