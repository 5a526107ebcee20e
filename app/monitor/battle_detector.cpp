/*
 * Keeps two opposing run counters, updated before the latch is tested, so a battle is announced
 * once and the next only after a release.
 */
#include "app/monitor/battle_detector.h"

namespace quillfen::monitor {

bool BattleDetector::poll(bool present) {
  if (present) {
    if (present_run_ < kRunCap) ++present_run_;
    absent_run_ = 0;
  } else {
    if (absent_run_ < kRunCap) ++absent_run_;
    present_run_ = 0;
  }
  if (latched_) {
    if (absent_run_ >= kAbsentPollsToRelease) latched_ = false;
    return false;
  }
  if (present_run_ >= kPresentPollsToLatch) {
    latched_ = true;
    return true;
  }
  return false;
}

}  // namespace quillfen::monitor
