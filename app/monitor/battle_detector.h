// Tells a new battle from the battle session's presence polls: a recording present
// in two polls in a row after at least six polls without one (or since the start)
// is a new battle; it has ended after six polls in a row without it. A recording
// that is missing for up to five polls is still the same battle. The battle flow
// owns the one detector and feeds it every poll, a fetch running or not.
#pragma once

namespace quillfen::monitor {

class BattleDetector {
 public:
  static constexpr int kPresentPollsToLatch = 2;
  static constexpr int kAbsentPollsToRelease = 6;

  // Feeds one poll; true exactly on the poll that latches a new battle.
  bool poll(bool present);

  bool latched() const { return latched_; }
  // Six polls in a row without a recording: whatever battle there was has ended.
  bool released() const { return absent_run_ >= kAbsentPollsToRelease; }

 private:
  static constexpr int kRunCap = 1000000;
  int present_run_ = 0;
  int absent_run_ = 0;
  bool latched_ = false;
};

}  // namespace quillfen::monitor
