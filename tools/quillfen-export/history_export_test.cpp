#include "tools/quillfen-export/history_export.h"

#include "test_support/battle_archive.h"
#include "test_support/battle_recording.h"
#include "test_support/child_process.h"
#include "test_support/temp_dir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace quillfen::export_cli {
namespace {

namespace fs = std::filesystem;
using test::read_file;
using test::write_file;

TEST(HistoryCommandLine, FolderAndOutputs) {
  using Args = std::vector<std::u16string>;
  const auto parsed = parse_command_line({u"history", u"replays", u"--csv", u"out.csv", u"--json", u"-"});
  const auto& history = std::get<HistoryArguments>(parsed);
  EXPECT_EQ(history.folder, u"replays");
  EXPECT_EQ(history.json_output, u"-");
  EXPECT_EQ(history.csv_output, u"out.csv");
  EXPECT_EQ(std::get<HistoryArguments>(parse_command_line({u"history", u"--json", u"a", u"--", u"--f"})).folder,
            u"--f");
  for (const Args& bad : {Args{u"history"}, Args{u"history", u"dir"}, Args{u"history", u"dir", u"--json"},
                          Args{u"history", u"a", u"b", u"--json", u"o"}, Args{u"history", u"dir", u"--lesta", u"--json", u"o"},
                          Args{u"history", u"dir", u"--json", u"a", u"--json", u"b"}}) {
    EXPECT_TRUE(std::holds_alternative<UsageError>(parse_command_line(bad)));
  }
}

HistoryEntry entry(const char* arena, std::int64_t start, bool result, const char* nickname = "n") {
  return {std::string(R"({"arena_id":")") + arena + R"(","started_at":)" + std::to_string(start) +
          R"(,"duration_s":null,"map":"m","mode":1,"game_version":"1","author_account_id":1,)" +
          R"("author_nickname":)" + nlohmann::json(nickname).dump() + R"(,"tank_id":null,"result":)" +
          (result ? R"("win")" : "null") +
          R"(,"finish_reason":null,"damage_dealt":null,"kills":null,"xp":null,"credits":null,)" +
          R"("survived":null,"players":[]})"};
}

TEST(HistoryOutput, StartOrderTiesByArenaIdAndOneEntryPerBattle) {
  const auto ordered = order_battles({entry("30", 200, true), entry("9", 100, false), entry("100", 100, true),
                                      entry("20", 100, true), entry("9", 101, true), entry("bad", 5, true)});
  std::vector<std::string> ids;
  for (const HistoryEntry& e : ordered) ids.push_back(nlohmann::json::parse(e.json)["arena_id"]);
  // Arena 9 twice: the copy with a result is kept. Ids compare as numbers.
  EXPECT_EQ(ids, (std::vector<std::string>{"20", "100", "9", "30"}));
}

TEST(HistoryOutput, CsvQuotesWhatNeedsItBehindAByteOrderMark) {
  const std::string csv = battles_csv({entry("1", 5, true, "Plain"), entry("2", 6, false, "a,\"b\"\nc")});
  const std::string header =
      "\xEF\xBB\xBF" "arena_id,started_at,duration_s,map,mode,game_version,author_account_id,author_nickname,"
      "tank_id,result,finish_reason,damage_dealt,kills,xp,credits,survived\r\n";
  EXPECT_EQ(csv, header + "1,5,,m,1,1,1,Plain,,win,,,,,,\r\n" + "2,6,,m,1,1,1,\"a,\"\"b\"\"\nc\",,,,,,,,\r\n");
}

// The program over a folder: readable archives with and without a record, a file
// that is no archive, one the game is still writing, and a sub-folder.
TEST(HistoryProgram, ReadsTheFolderNamesWhatItSkipsAndSaysSoInItsStatus) {
  const test::TempDir dir;
  const fs::path folder = dir / "replays";
  fs::create_directories(folder / "recording___Early_Author__.wotbreplay");
  test::RecordBattle record;
  record.arena_id = 9007199254740993ULL;  // 2^53 + 1
  record.started_at = 1700000000;
  record.winner_team = 2;
  test::RecordPlayer author;
  author.account_id = 3001;
  author.nickname = "Early_Author";
  author.team = 1;
  author.vehicle_id = 1;
  record.players = {author};
  test::MetaFields meta;
  meta.arena_id = record.arena_id;
  meta.started_at = 1700000003;
  meta.author_account_id = 3001;
  meta.author_nickname = "Early_Author";
  const std::string with_record =
      test::replay_archive(test::two_player_recording(), test::replay_meta_json(meta), test::battle_results_dat(record));
  meta.arena_id = 5;
  meta.started_at = 1600000000;
  write_file(folder / "b.wotbreplay", with_record);
  write_file(folder / "a.wotbreplay",
             test::replay_archive(test::two_player_recording(), test::replay_meta_json(meta), std::nullopt));
  write_file(folder / "notes.txt", "not an archive");
  write_file(folder / "growing.wotbreplay", with_record.substr(0, with_record.size() / 2));

  const auto run = [&](const std::vector<fs::path>& args) {
    return test::run_program(test::sibling_program("quillfen-export"), args).value_or(-1);
  };
  EXPECT_EQ(run({"history", folder, "--json", dir / "h.json", "--csv", dir / "h.csv"}), 1);
  const auto battles = nlohmann::json::parse(read_file(dir / "h.json"));
  ASSERT_EQ(battles.size(), 2U);
  EXPECT_EQ(battles[0]["arena_id"], "5");
  EXPECT_TRUE(battles[0]["result"].is_null());
  EXPECT_EQ(battles[0]["players"].size(), 2U);
  EXPECT_EQ(battles[1]["arena_id"], "9007199254740993");
  EXPECT_EQ(battles[1]["result"], "loss");
  const std::string csv = read_file(dir / "h.csv");
  EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 3);

  fs::remove(folder / "notes.txt");
  fs::remove(folder / "growing.wotbreplay");
  EXPECT_EQ(run({"history", folder, "--csv", dir / "h.csv"}), 0);
  EXPECT_EQ(read_file(dir / "h.csv"), csv);
  EXPECT_EQ(run({"history", folder}), 2);
  EXPECT_EQ(run({"history", dir / "missing", "--json", dir / "x.json"}), 2);
}

// "-" writes to the given stream byte for byte, also one opened in text mode (where
// Windows would turn the CSV's CRLF into CR CR LF).
TEST(HistoryProgram, StandardOutputGetsTheBytesAsWritten) {
  const test::TempDir dir;
  fs::create_directories(dir / "empty");
  std::FILE* out = std::fopen((dir / "out.csv").string().c_str(), "w");
  ASSERT_NE(out, nullptr);
  HistoryArguments args;
  args.folder = (dir / "empty").u16string();
  args.csv_output.emplace(1, u'-');
  EXPECT_EQ(run_history(args, out, stderr), 0);
  std::fclose(out);
  EXPECT_EQ(read_file(dir / "out.csv"), battles_csv({}));
}

}  // namespace
}  // namespace quillfen::export_cli
