#include "app/overlay/icon_choice.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <tuple>

#include "app/overlay/overlay_settings.h"
#include "test_support/fixture_paths.h"

namespace quillfen::overlay {
namespace {

TEST(IconChoice, NearestPictureNeverStretchedBeyondTheLimit) {
  // A platoon icon: sized pictures for factors 1, 1.5, 2, 3, 4, then the original.
  const std::vector<PictureSize> platoon = {{14, 14}, {21, 21}, {28, 28},
                                            {42, 42}, {56, 56}, {37, 41}};
  struct Case {
    int size;
    std::size_t expected;
  } cases[] = {
      {14, 0}, {21, 1}, {28, 2}, {42, 3}, {56, 4},  // exact sizes
      {7, 0},                                       // scale 0.5 shrinks the smallest
      {17, 0},                                      // 1.21× up is nearer than 21 down
      {18, 1},                                      // 1.29× up is too much: shrink 21
      {70, 4},                                      // 56 × 1.25 exactly
      {84, 4},                                      // nothing is large enough: the largest
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pick_icon_picture({c.size, c.size}, platoon), c.expected) << c.size;
  }
}

TEST(IconChoice, MissingPicturesAreSkipped) {
  // Header icon with only the 1200 px original and the 1× picture loaded.
  const std::vector<PictureSize> header = {{24, 24}, {}, {}, {}, {}, {1200, 1200}};
  EXPECT_EQ(pick_icon_picture({24, 24}, header), 0u);
  EXPECT_EQ(pick_icon_picture({36, 36}, header), 5u);  // reduced from the original
  EXPECT_EQ(pick_icon_picture({18, 14}, {{}, {}}), std::nullopt);
  // Gunmarks are not square: both directions count.
  EXPECT_EQ(pick_icon_picture({27, 21}, {{18, 14}, {27, 21}, {36, 28}}), 1u);
  EXPECT_EQ(pick_icon_picture({36, 18}, {{27, 21}, {36, 28}}), 1u);
}

// The sized pictures that icons/render.sh wrote must be where the painter looks for
// them (ids) and as large as it draws them (scaled sizes of the 1× sizes).
TEST(IconChoice, SizedPicturesMatchTheirIdsAndDrawnSizes) {
  const std::map<std::string, std::tuple<int, int, int>> icons = {
      {"platoon_1", {201, 14, 14}},     {"platoon_2", {202, 14, 14}},
      {"platoon_3", {203, 14, 14}},     {"gunmark_1", {211, 18, 14}},
      {"gunmark_2", {212, 18, 14}},     {"gunmark_3", {213, 18, 14}},
      {"header_player", {221, 21, 21}}, {"header_battle", {222, 23, 23}},
      {"header_tank", {223, 24, 24}},   {"header_winrate", {224, 23, 23}},
      {"header_damage", {225, 23, 23}}};
  const std::filesystem::path resources = test::source_path("app/overlay/resources");
  std::ifstream rc(resources / "icon_variants.rc");
  ASSERT_TRUE(rc) << "icon_variants.rc";
  const std::regex line(R"re((\d+) RCDATA "(icons/sized/(\w+)@([0-9.]+)x\.png)")re");
  int seen = 0;
  for (std::string text; std::getline(rc, text);) {
    std::smatch m;
    if (!std::regex_match(text, m, line)) continue;
    ++seen;
    const auto [base, w, h] = icons.at(m[3]);
    const float factor = std::stof(m[4]);
    std::size_t rung = 0;
    while (rung < kIconFactors.size() && kIconFactors[rung] != factor) ++rung;
    ASSERT_LT(rung, kIconFactors.size()) << text;
    EXPECT_EQ(std::stoi(m[1]), icon_variant_resource_id(base, rung)) << text;
    // Width and height of a PNG: big-endian at bytes 16 and 20 (the IHDR chunk).
    std::ifstream png(resources / m[2].str(), std::ios::binary);
    unsigned char header[24] = {};
    ASSERT_TRUE(png.read(reinterpret_cast<char*>(header), 24)) << m[2];
    auto be32 = [&](int at) {
      return (header[at] << 24) | (header[at + 1] << 16) | (header[at + 2] << 8) | header[at + 3];
    };
    EXPECT_EQ(be32(16), scaled(w, factor)) << text;
    EXPECT_EQ(be32(20), scaled(h, factor)) << text;
  }
  EXPECT_EQ(seen, static_cast<int>(icons.size() * kIconFactors.size()));
}

}  // namespace
}  // namespace quillfen::overlay
