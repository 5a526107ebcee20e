// The players file as the export library writes it must always be readable by the
// overlay's reader, whatever numbers the statistics hold: one number the reader
// refuses would blank both tables. The file is the export's golden text for these
// values (library/src/export/players_file_test.cpp keeps it the export's output).
#include "app/overlay/players_file.h"

#include "test_support/fixture_paths.h"
#include "test_support/temp_dir.h"

#include <gtest/gtest.h>

#include <limits>

namespace quillfen::overlay {
namespace {

TEST(PlayersFileFromExport, ExtremeStatisticsReadBack) {
  const float values[] = {0.0001f, 100000.0f, 1e20f, std::numeric_limits<float>::max(),
                          std::numeric_limits<float>::denorm_min(), 0.0f, 48.25f, 1e-7f, 16777216.0f};
  const std::string text = test::read_file(
      test::source_path("library/src/export/testdata/players_extreme_statistics.json"));
  ASSERT_FALSE(text.empty());
  const PlayersParse parsed = parse_players_text(text, [](std::uint32_t) { return false; });
  ASSERT_TRUE(parsed.ok) << text;
  ASSERT_EQ(parsed.players.size(), std::size(values));
  for (std::size_t i = 0; i < std::size(values); ++i) {
    SCOPED_TRACE(values[i]);
    EXPECT_EQ(parsed.players[i].account_id, static_cast<std::uint32_t>(i + 1));
    EXPECT_EQ(parsed.players[i].win_rate, values[i]);
    EXPECT_EQ(parsed.players[i].avg_damage, values[i]);
    EXPECT_EQ(parsed.players[i].tank_battles, 100u);
    EXPECT_EQ(parsed.players[i].tank_win_rate, values[i]);
    EXPECT_EQ(parsed.players[i].platoon_mate_ids, (std::vector<std::int32_t>{1, 2}));
  }
}

}  // namespace
}  // namespace quillfen::overlay
