#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/monitor/battle_detector.h"
#include "app/monitor/recording_author.h"

namespace quillfen::monitor {
namespace {

TEST(RecordingAuthor, NicknameFromEachNameShape) {
  const struct {
    std::string_view name;
    std::optional<std::string> nick;
  } cases[] = {
      {"recording___Tank_Ace__.wotbreplay", "Tank_Ace"},
      {"recording_Tank_Ace.wotbreplay", "Tank_Ace"},
      {"recording_x.tbreplay", "x"},
      {"recording___a__.wotbreplay__.wotbreplay.part", "a__.wotbreplay"},  // last occurrence
      {"recording_.wotbreplay", std::nullopt},
      {"recording_.tbreplay", std::nullopt},
      {"recording_____.wotbreplay", "____"},  // too short for the first form, fits the second
      {"recording___Nick__.wotbreplay.tmp", "Nick"},
      {"Recording_Nick.wotbreplay", std::nullopt},
      {"recording_Nick.wotbreplay.tmp", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(author_from_recording_name(c.name), c.nick) << c.name;
  }
}

TEST(RecordingAuthor, NormalizedNicksKeepOnlyAsciiLettersAndDigits) {
  EXPECT_EQ(normalize_nick("Tank_Ace-99"), "tankace99");
  EXPECT_EQ(normalize_nick("TANK.ACE99"), "tankace99");
  EXPECT_EQ(normalize_nick("Танк_"), "");
  EXPECT_EQ(normalize_nick("__"), "");
}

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
