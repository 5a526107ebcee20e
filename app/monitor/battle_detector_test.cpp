#include "app/monitor/battle_detector.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quillfen::monitor {
namespace {

// Runs a poll sequence ("P" present, "." absent) and returns the polls that latched.
std::vector<int> latches(std::string_view polls) {
  BattleDetector detector;
  std::vector<int> out;
  for (std::size_t i = 0; i < polls.size(); ++i) {
    if (detector.poll(polls[i] == 'P')) out.push_back(static_cast<int>(i));
  }
  return out;
}

TEST(BattleDetector, NewBattlesAreTheSecondPresentPollAfterSixAbsentOnes) {
  EXPECT_EQ(latches("PP"), (std::vector<int>{1}));
  EXPECT_EQ(latches("P.P.P"), (std::vector<int>{}));  // never two in a row
  EXPECT_EQ(latches("PPPP.....PP"), (std::vector<int>{1}));   // five gone: same battle
  EXPECT_EQ(latches("PPPP......PP"), (std::vector<int>{1, 11}));  // six gone: a new one
  EXPECT_EQ(latches("......PP"), (std::vector<int>{7}));
}

}  // namespace
}  // namespace quillfen::monitor
