/*
 * Pins the exact bytes of the players file, the text form of its numbers and strings, and what a
 * write leaves on disk. The formatting tests build records in memory and compare the whole text,
 * so a change in order, spacing or omission rules fails them. One of them compares with a golden
 * file instead of a literal. The write tests work in a temporary folder and list it afterwards to
 * show that nothing but the target remains.
 */
#include "library/src/export/players_file.h"

#include "library/src/export/json_text.h"
#include "test_support/fixture_paths.h"
#include "test_support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>

namespace quillfen::exporting {
namespace {

namespace fs = std::filesystem;

// A record with every member set, for the layout test and the replacement test. The account and
// tank ids are the largest their types hold, so a narrower or signed conversion would show in the
// text. The combination is not meant to be plausible: it has statistics and the failed mark
// together, since the formatter writes each member without checking it against the others, apart
// from the win rates.
PlayerRecord full_player() {
  PlayerRecord p;
  p.account_id = 4294967295u;
  p.nickname = "Tank\"\xD0\x96";  // a quote and a Cyrillic letter
  p.team_number = 2;
  p.battles = 200;
  p.win_rate = 50.5f;
  p.avg_damage = 1250.0f;
  p.is_author = true;
  p.clan_tag = "CLAN";
  p.tank_id = 65535;
  p.tank_level = 10;
  p.tank_short = "T-62A";
  p.tank_class = "mediumTank";
  p.is_test_tank = true;
  p.gunmarks = 3;
  p.platoon_id = 77;
  p.platoon_mate_ids = std::vector<std::uint32_t>{5, 6};
  p.boosters = std::vector<std::string>{"b1", "b2"};
  p.is_tester = true;
  p.statistics_failed = true;
  return p;
}

// The full record shows the order of all members; the bare one shows which are left out and which
// two become null. Two records are needed to see the comma between objects.
TEST(PlayersFile, WritesEveryMemberInOrderWithExactLayout) {
  PlayerRecord bare;
  bare.account_id = 7;
  bare.nickname = "x";
  bare.battles = 0;
  bare.win_rate = 12.0f;  // ignored: a win rate is only written with battles > 0
  EXPECT_EQ(format_players_file({full_player(), bare}),
            "[\n"
            "  {\n"
            "    \"account_id\": 4294967295,\n"
            "    \"nickname\": \"Tank\\\"\xD0\x96\",\n"
            "    \"team_number\": 2,\n"
            "    \"battles\": 200,\n"
            "    \"win_rate\": 50.5,\n"
            "    \"avg_damage\": 1250.0,\n"
            "    \"is_author\": true,\n"
            "    \"clan_tag\": \"CLAN\",\n"
            "    \"tank_id\": 65535,\n"
            "    \"tank_level\": 10,\n"
            "    \"tank_short\": \"T-62A\",\n"
            "    \"tank_class\": \"mediumTank\",\n"
            "    \"gunmarks\": 3,\n"
            "    \"platoon_id\": 77,\n"
            "    \"platoon_mate_ids\": [\n"
            "      5,\n"
            "      6\n"
            "    ],\n"
            "    \"boosters\": [\n"
            "      \"b1\",\n"
            "      \"b2\"\n"
            "    ],\n"
            "    \"is_test_tank\": true,\n"
            "    \"is_tester\": true,\n"
            "    \"statistics_failed\": true\n"
            "  },\n"
            "  {\n"
            "    \"account_id\": 7,\n"
            "    \"nickname\": \"x\",\n"
            "    \"battles\": 0,\n"
            "    \"avg_damage\": null,\n"
            "    \"tank_id\": null\n"
            "  }\n"
            "]\n");
}

// The tank members sit after avg_damage, in the forms of battles and win_rate,
// and only when known.
TEST(PlayersFile, TankStatisticsWrittenOnlyWhenKnown) {
  // The members text is spliced between avg_damage and tank_id, so each case also checks the
  // position; an empty text means the two neighbours must be adjacent.
  struct Case {
    std::optional<std::uint32_t> battles;
    std::optional<float> win_rate;
    std::string members;
  };
  const Case cases[] = {
      {120, 55.833332f, "    \"tank_battles\": 120,\n    \"tank_win_rate\": 55.833332,\n"},
      {3, 100.0f, "    \"tank_battles\": 3,\n    \"tank_win_rate\": 100.0,\n"},
      {0, 12.0f, "    \"tank_battles\": 0,\n"},  // no rate without battles
      {std::nullopt, 50.0f, ""},
  };
  for (const Case& c : cases) {
    PlayerRecord p;
    p.account_id = 7;
    p.avg_damage = 1.5f;
    p.tank_battles = c.battles;
    p.tank_win_rate = c.win_rate;
    p.tank_id = 1;
    EXPECT_EQ(format_players_file({p}), "[\n  {\n    \"account_id\": 7,\n    \"avg_damage\": 1.5,\n" +
                                            c.members + "    \"tank_id\": 1\n  }\n]\n");
  }
}

// Lists that are set but empty must give the same text as lists that are not set. The account id
// is not optional, so even 0 is written.
TEST(PlayersFile, MinimalRecordAndEmptyList) {
  PlayerRecord p;
  p.account_id = 0;
  p.platoon_mate_ids = std::vector<std::uint32_t>{};  // empty lists are never written
  p.boosters = std::vector<std::string>{};
  EXPECT_EQ(format_players_file({p}),
            "[\n  {\n    \"account_id\": 0,\n    \"avg_damage\": null,\n    \"tank_id\": null\n  }\n]\n");
  EXPECT_EQ(format_players_file({}), "[]\n");
}

// The overlay's reader must read every number the export writes, or one player's
// statistics would blank both tables. The overlay's tests read this golden file
// back (app/overlay/players_file_from_export_test.cpp, with the same values); this
// test keeps it the export's own text.
TEST(PlayersFile, ExtremeStatisticsAreTheGoldenTheOverlayReads) {
  // The values cover both ends of the float range, zero, and sizes at which a shortest-form writer
  // could switch to an exponent. 16777216 is 2^24, the point above which a float can no longer
  // hold every integer.
  const float values[] = {0.0001f, 100000.0f, 1e20f, std::numeric_limits<float>::max(),
                          std::numeric_limits<float>::denorm_min(), 0.0f, 48.25f, 1e-7f, 16777216.0f};
  PlayersList records;
  for (const float v : values) {
    PlayerRecord r;
    // The size before the push gives the ids 1 to 9 in the order of the values.
    r.account_id = static_cast<std::uint32_t>(records.size() + 1);
    r.nickname = "p";
    r.team_number = 1;
    r.battles = 100;
    r.win_rate = v;
    r.avg_damage = v;
    r.tank_battles = 100;
    r.tank_win_rate = v;
    r.platoon_id = 5;
    r.platoon_mate_ids = std::vector<std::uint32_t>{1, 2};
    records.push_back(r);
  }
  // The comparison is byte for byte, so a change to the values, their order or the layout needs
  // the golden file changed with it.
  EXPECT_EQ(format_players_file(records),
            test::read_file(test::source_path(
                "library/src/export/testdata/players_extreme_statistics.json")));
}

// Plain decimal form always, never an exponent: the front end's reader refuses one.
TEST(JsonText, FloatsAreShortestRoundTripPlainDecimals) {
  // The whole numbers check the added ".0". 1e20f shows digits beyond the round figure because the
  // nearest float is exactly 100000002004087734272, and fixed notation prints that integer in
  // full.
  const struct {
    float value;
    const char* text;
  } cases[] = {
      {50.0f, "50.0"},
      {48.25f, "48.25"},
      {50.5f, "50.5"},
      {0.0f, "0.0"},
      {100.0f, "100.0"},
      {1.0f / 3.0f, "0.33333334"},
      {0.1f, "0.1"},
      {1234.5677f, "1234.5677"},
      {100000.0f, "100000.0"},
      {0.0001f, "0.0001"},
      {1e-7f, "0.0000001"},
      {1e20f, "100000002004087734272.0"},
      {std::numeric_limits<float>::max(), "340282346638528859811704183484516925440.0"},
      {std::numeric_limits<float>::infinity(), "null"},
      {std::numeric_limits<float>::quiet_NaN(), "null"},
  };
  for (const auto& c : cases) {
    std::string out;
    append_json_float(out, c.value);
    EXPECT_EQ(out, c.text) << c.value;
    // The text check fixes the form; reading it back proves the digits are enough, as 0.33333334
    // returns the same float as 1/3. The text null is skipped because std::stof throws on it.
    if (std::isfinite(c.value)) {
      EXPECT_EQ(std::stof(out), c.value) << out;
    }
  }
}

TEST(JsonText, StringEscapes) {
  const struct {
    // A view, not a char pointer, so that the case starting with a zero byte keeps its explicit
    // length of 3 instead of ending at once. The last case shows that 0x7f, the slash and
    // multi-byte UTF-8 pass through unescaped.
    std::string_view in;
    const char* out;
  } cases[] = {
      {"plain", "\"plain\""},
      {"a\"b\\c", "\"a\\\"b\\\\c\""},
      {"\b\t\n\f\r", "\"\\b\\t\\n\\f\\r\""},
      {std::string_view("\x00\x01\x1f", 3), "\"\\u0000\\u0001\\u001f\""},
      {"\x7f/\xD0\x96\xF0\x9F\x98\x80", "\"\x7f/\xD0\x96\xF0\x9F\x98\x80\""},
  };
  for (const auto& c : cases) {
    std::string out;
    append_json_string(out, c.in);
    EXPECT_EQ(out, c.out);
  }
}

// Everything in the folder: a replaced or failed write must leave no temporary.
std::vector<std::string> folder_names(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  // Directory iteration has no specified order, so the names are sorted to make the comparison
  // stable.
  std::sort(names.begin(), names.end());
  return names;
}

// An overwrite that did not shorten the file would leave a tail of x after the closing bracket and
// fail the comparison.
TEST(PlayersFileWrite, ReplacesAnExistingFileCompletely) {
  test::TempDir dir;
  const fs::path target = dir / "players_1.json";
  test::write_file(target, std::string(10000, 'x'));  // longer than the new text
  ASSERT_TRUE(write_players_file(target, {full_player()}));
  EXPECT_EQ(test::read_file(target), format_players_file({full_player()}));
  EXPECT_EQ(folder_names(dir.path()), std::vector<std::string>{"players_1.json"});
}

TEST(PlayersFileWrite, FailureLeavesNoFileAndNoTemporary) {
  test::TempDir dir;
  // The target is a folder: nothing can replace it.
  fs::create_directory(dir / "players_2.json");
  // An empty list formats without trouble, so the false result comes from the replacement step.
  EXPECT_FALSE(write_players_file(dir / "players_2.json", {}));
  EXPECT_TRUE(fs::is_directory(dir / "players_2.json"));
  EXPECT_EQ(folder_names(dir.path()), std::vector<std::string>{"players_2.json"});
  // The target's folder does not exist.
  EXPECT_FALSE(write_players_file(dir / "missing" / "players_3.json", {}));
  // Writing does not create missing parent folders; run_export does that itself before it gets
  // this far.
  EXPECT_FALSE(fs::exists(dir / "missing"));
}

}  // namespace
}  // namespace quillfen::exporting
