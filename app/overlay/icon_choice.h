// Which stored picture an icon is drawn from. Every icon is stored at the sizes it
// is drawn at for a few layout factors (player scale × DPI / 96), beside its large
// original; the painter takes the picture nearest to the size it needs, so icons
// stay crisp on high-DPI screens instead of being squeezed or stretched.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <vector>

namespace quillfen::overlay {

struct PictureSize {
  int width = 0, height = 0;  // 0 × 0: the picture is missing
};

// Layout factors the sized pictures are rendered for (icons/render.sh).
inline constexpr std::array<float, 5> kIconFactors = {1.0f, 1.5f, 2.0f, 3.0f, 4.0f};
// A picture is never stretched by more than this; shrinking is always allowed.
inline constexpr double kMaxIconStretch = 1.25;

// Resource id of icon `icon_id`'s picture for kIconFactors[rung].
constexpr int icon_variant_resource_id(int icon_id, std::size_t rung) {
  return 1000 + 100 * static_cast<int>(rung) + (icon_id - 200);
}

// The index of the picture to draw a wanted-size icon from: of the pictures that
// need no stretch beyond kMaxIconStretch, the one closest in size; when none is
// large enough, the largest. Nothing when every picture is missing.
std::optional<std::size_t> pick_icon_picture(PictureSize wanted,
                                             const std::vector<PictureSize>& pictures);

}  // namespace quillfen::overlay
