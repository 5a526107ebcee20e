/*
 * Scans the pictures once, keeping two candidates: the closest within the stretch limit and the
 * largest of all, which is returned only when every present picture would be stretched too far.
 */
#include "app/overlay/icon_choice.h"

#include <cmath>

namespace quillfen::overlay {

std::optional<std::size_t> pick_icon_picture(PictureSize wanted,
                                             const std::vector<PictureSize>& pictures) {
  std::optional<std::size_t> closest, largest;
  double closest_distance = 0;
  long long largest_area = 0;
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    const PictureSize p = pictures[i];
    // Also keeps the divisions below from dividing by zero.
    if (p.width <= 0 || p.height <= 0) continue;
    const long long area = static_cast<long long>(p.width) * p.height;
    if (!largest || area > largest_area) {
      largest = i;
      largest_area = area;
    }
    const double sx = static_cast<double>(wanted.width) / p.width;
    const double sy = static_cast<double>(wanted.height) / p.height;
    if (sx > kMaxIconStretch || sy > kMaxIconStretch) continue;
    // Distance in steps of scaling, so that 1.2× up and 1/1.2× down weigh the same.
    const double distance = std::fabs(std::log(sx)) + std::fabs(std::log(sy));
    // Wanted 17 × 17: from 14 × 14 the distance is 2 × ln(17/14) = 0.39, from 21 × 21 it is 0.42,
    // so 14 wins; on a tie the earlier picture stays.
    if (!closest || distance < closest_distance) {
      closest = i;
      closest_distance = distance;
    }
  }
  return closest ? closest : largest;
}

}  // namespace quillfen::overlay
