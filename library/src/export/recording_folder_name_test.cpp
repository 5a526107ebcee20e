/*
 * Runs a table of folder names through the nickname parser and compares each result, a nickname or
 * nothing, for both name forms.
 */
#include "library/src/export/recording_folder_name.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

namespace quillfen::exporting {
namespace {

// With five underscores, "recording_____.wotbreplay" would leave an empty nickname between the
// first form's three and two, so the parser falls back to the second form and returns the
// remaining four.
TEST(RecordingFolderName, NicknameFromEachNameShape) {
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
      {"recording___Дед_Мороз__.wotbreplay", "Дед_Мороз"},
      {"Recording_Nick.wotbreplay", std::nullopt},
      {"recording_Nick.wotbreplay.tmp", std::nullopt},
      {"Nick", std::nullopt},
      {"", std::nullopt},
  };
  // A mismatch prints the folder name and the loop goes on to the remaining rows.
  for (const auto& c : cases) {
    EXPECT_EQ(nickname_in_recording_folder_name(c.name), c.nick) << c.name;
  }
}

}  // namespace
}  // namespace quillfen::exporting
