// quillfen-export end to end: the real program (natively, or as .exe under Wine)
// against the stand-in publisher API, checked byte for byte against the golden
// players file.
#include "test_support/child_process.h"
#include "test_support/environment.h"
#include "test_support/fixture_paths.h"
#include "test_support/recording_builder.h"
#include "test_support/standin_api.h"
#include "test_support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

namespace fs = std::filesystem;
using namespace quillfen::test;

Player make_player(std::uint32_t account, std::string nick, std::uint32_t team,
                   std::uint16_t tank) {
  Player p;
  p.account_id = account;
  p.nickname = std::move(nick);
  p.team_number = team;
  p.serialized_veh_data =
      std::vector<std::uint8_t>{std::uint8_t(tank & 0xFF), std::uint8_t(tank >> 8), 0x42};
  return p;
}

// Six players over two teams: a platoon, a clan, boosters, gun marks, a test tank,
// a tank the list does not know, a nickname that needs escaping, an account the
// API does not know and one without battles.
//
// `game_shaped`: the login packet as the game writes it, with the arguments that
// library/src/recording/packet/testdata/make_pickles.py wrote for these six accounts
// (protocol 2, byte-string keys, battle categories as pairs, floats) and six bytes
// after the pickle. The players file is the same.
std::string battle_recording(bool game_shaped = false) {
  Player author = make_player(1001, "Author_One", 1, 2561);
  author.prebattle_id = 55;
  author.clan_tag = "QF";
  Player mate = make_player(1002, "Mate", 1, 2561);
  mate.prebattle_id = 55;
  mate.gun_marks = GunMarks{3};
  Player tester = make_player(1003, "Tester", 1, 5000);
  Player quoted = make_player(2001, "\xD0\x96uk \"the\" \\tank\\", 2, 1);
  quoted.boosters = {"booster_a", "booster_b"};
  Player nobody = make_player(2002, "Nobody", 2, 2561);
  nobody.gunmarkerlevel = 2;
  Player fresh = make_player(2003, "Fresh", 2, 2561);

  BasePlayerCreateArgsContent args;
  args.accounts = {{2003, 2002, 2001, 1003, 1002, 1001}};
  args.categories = {{{1001, 0}, {1002, 0}, {1003, 0}, {2001, 1}, {2002, 1}, {2003, 1}}};
  RecordingBuilder rec;
  rec.header("{\"clientVersionFromXml\":\"test\"}").packet(31, "\x00\x01");
  if (game_shaped) {
    rec.game_base_player_create(
        "author_ONE",
        read_file(source_path("library/src/recording/packet/testdata/args_game_battle.pickle")));
  } else {
    rec.base_player_create("author_ONE", pickle_base_player_create_args(args));
  }
  rec.arena_update({author, mate, tester})
      .arena_update({quoted, nobody, fresh});
  return rec.bytes();
}

constexpr char kTankList[] = R"({
  "2561": {"level": 10, "short": "T-62A", "class": "mediumTank"},
  "5000": {"level": 8, "short": "Proto", "class": "heavyTank", "testTank": true}
})";

constexpr char kAccounts[] = R"({
  "1001": {"statistics": {"all": {"battles": 200, "wins": 101, "damage_dealt": 250000}}},
  "1002": {"statistics": {"all": {"battles": 3, "wins": 1, "damage_dealt": 1000}}},
  "1003": {"statistics": {"all": {"battles": 12000, "wins": 7000, "damage_dealt": 19000000}}},
  "2001": {"statistics": {"all": {"battles": 4, "wins": 1, "damage_dealt": 193}}},
  "2002": null,
  "2003": {"statistics": {"all": {"battles": 0, "wins": 0, "damage_dealt": 0}}}
})";

class QuillfenExport : public ::testing::Test {
 protected:
  void SetUp() override {
    api_.set_tank_list(false, kTankList);
    api_.set_accounts(kAccounts);
    api_.set_tankstats(R"({"5000": {"1003": {"all": {"battles": 3}}}})");
  }

  int run(const std::vector<fs::path>& args) {
    const auto status = run_program(sibling_program("quillfen-export"), args);
    EXPECT_TRUE(status) << "quillfen-export did not start";
    return status.value_or(-1);
  }

  StandinApi api_;
  TempDir dir_;
  // The child inherits these. The tester check uses application ids 6 and 7.
  ScopedEnvironment api_base_{"QUILLFEN_WG_API_BASE", api_.base_url()};
  ScopedEnvironment tanks_base_{"QUILLFEN_TANKS_DB_BASE", api_.base_url()};
  ScopedEnvironment ids_{"QUILLFEN_WG_APPLICATION_IDS", "a0,a1,a2,a3,a4,a5,a6,a7"};
  ScopedEnvironment region_{"QUILLFEN_WG_REGION", std::nullopt};
  ScopedEnvironment log_{"LOCALAPPDATA", (dir_ / "appdata").string()};
};

TEST_F(QuillfenExport, StreamBareStreamAndArchiveGiveTheGoldenFile) {
  const std::string recording = battle_recording();
  const std::string game_recording = battle_recording(true);
  fs::create_directories(dir_ / "recording_1");
  write_file(dir_ / "recording_1" / "data.wotreplay", recording);
  write_file(dir_ / "data_1700000000000.wotreplay", recording);
  const auto archive = [](const std::string& stream) {
    return zip_archive({ZipEntry{"meta.json", "{}", ZipMethod::stored},
                        ZipEntry{"data.wotreplay", stream, ZipMethod::deflated}});
  };
  write_file(dir_ / "battle.wotbreplay", archive(recording));
  // What the game writes: the finished replay and the stream the front end captures.
  write_file(dir_ / "game_battle.wotbreplay", archive(game_recording));
  write_file(dir_ / "data_1700000000001.wotreplay", game_recording);
  const std::string golden = read_file(
      source_path("library/src/export/testdata/players_golden.json"));
  ASSERT_NE(golden.find("\"is_author\": true"), std::string::npos);

  for (const fs::path& input :
       {dir_ / "recording_1" / "data.wotreplay", dir_ / "data_1700000000000.wotreplay",
        dir_ / "battle.wotbreplay", dir_ / "game_battle.wotbreplay",
        dir_ / "data_1700000000001.wotreplay"}) {
    SCOPED_TRACE(input.filename().string());
    const fs::path output = dir_ / "out" / "players.json";
    fs::remove(output);
    ASSERT_EQ(run({input, output}), 0);
    EXPECT_EQ(read_file(output), golden);
  }

  // Per export: both tank lists, one statistics batch, one tank-stats request for
  // the one test tank, with the tester check's first application id.
  int info = 0, tankstats = 0;
  for (const auto& request : api_.requests()) {
    if (request.path == "/wotb/account/info/") ++info;
    if (request.path == "/wotb/account/tankstats/") {
      ++tankstats;
      EXPECT_EQ(request.params.at("application_id"), "a6");
      EXPECT_EQ(request.params.at("tank_id"), "5000");
    }
  }
  EXPECT_EQ(info, 5);
  EXPECT_EQ(tankstats, 5);
}

// With --tank-stats: one request per distinct tank with the accounts in it; the
// members appear only where an answer states them (a null account, a tank whose
// answer is refused and an account without a tank id stay without).
// A recording without a login packet names no author; in the game's recording
// folder, the folder's name does.
TEST_F(QuillfenExport, WithoutALoginPacketTheRecordingFolderNamesTheAuthor) {
  RecordingBuilder rec;
  rec.header().arena_update({make_player(1001, "Author_One", 1, 2561), make_player(2001, "Other", 2, 2561)});
  const fs::path folder = dir_ / "recording___AUTHOR_one__.wotbreplay";
  fs::create_directories(folder);
  write_file(folder / "data.wotreplay", rec.bytes());
  write_file(dir_ / "data.wotreplay", rec.bytes());
  ASSERT_EQ(run({folder / "data.wotreplay", dir_ / "in_folder.json"}), 0);
  ASSERT_EQ(run({dir_ / "data.wotreplay", dir_ / "elsewhere.json"}), 0);
  const std::string in_folder = read_file(dir_ / "in_folder.json");
  const auto author = in_folder.find("\"is_author\": true");
  ASSERT_NE(author, std::string::npos) << in_folder;
  EXPECT_LT(in_folder.rfind("\"Author_One\"", author), author) << in_folder;
  EXPECT_EQ(in_folder.find("\"is_author\"", author + 1), std::string::npos) << in_folder;
  EXPECT_EQ(read_file(dir_ / "elsewhere.json").find("is_author"), std::string::npos);
}

TEST_F(QuillfenExport, TankStatisticsOnRequestGiveTheirGoldenFile) {
  api_.set_tankstats(R"({"2561": {"1001": {"all": {"battles": 120, "wins": 67}},
                                  "1002": {"all": {"battles": 3, "wins": 1}},
                                  "2003": {"all": {"battles": 0, "wins": 0}}},
                         "1": {"2001": {"all": {"battles": 9, "wins": 9}}}})");
  api_.add_faults(R"([{"kind": "status_value", "value": "error", "path": "/wotb/account/tankstats/",
                       "query": {"tank_id": "1"}}])");
  write_file(dir_ / "data.wotreplay", battle_recording());
  const fs::path output = dir_ / "players.json";
  ASSERT_EQ(run({"--tank-stats", dir_ / "data.wotreplay", output}), 0);
  EXPECT_EQ(read_file(output), read_file(source_path(
                                   "library/src/export/testdata/players_golden_tank_stats.json")));

  std::vector<std::string> asked;  // tank: accounts, of the tank-statistics requests
  for (const auto& request : api_.requests()) {
    if (request.path != "/wotb/account/tankstats/") continue;
    if (request.params.at("tank_id") == "5000" && request.params.at("application_id") == "a6") {
      continue;  // the tester check's request
    }
    asked.push_back(request.params.at("tank_id") + ": " + request.params.at("account_id"));
  }
  std::sort(asked.begin(), asked.end());
  EXPECT_EQ(asked,
            (std::vector<std::string>{"1: 2001", "2561: 1002,1001,2003,2002", "5000: 1003"}))
      << "each distinct tank once";
}

TEST_F(QuillfenExport, TankListsLoadWhileTheStatisticsAreAskedWithTheSameFileAndLog) {
  write_file(dir_ / "data.wotreplay", battle_recording());
  const fs::path log_file = dir_ / "appdata" / "Quillfen" / "log.txt";
  ASSERT_EQ(run({dir_ / "data.wotreplay", dir_ / "quick.json"}), 0);
  const std::string quick_log = read_file(log_file);
  fs::remove(log_file);

  // Tank lists that come late: the statistics request goes out before they are in.
  StandinApi slow;
  slow.set_tank_list(false, kTankList);
  slow.set_accounts(kAccounts);
  slow.set_tankstats(R"({"5000": {"1003": {"all": {"battles": 3}}}})");
  slow.add_faults(R"([{"kind": "slow", "ms": 1500, "path": "/tanks_", "times": -1}])");
  ScopedEnvironment api_base("QUILLFEN_WG_API_BASE", slow.base_url());
  ScopedEnvironment tanks_base("QUILLFEN_TANKS_DB_BASE", slow.base_url());
  ASSERT_EQ(run({dir_ / "data.wotreplay", dir_ / "slow.json"}), 0);

  EXPECT_EQ(read_file(dir_ / "slow.json"), read_file(dir_ / "quick.json"));
  const std::string golden = read_file(
      source_path("library/src/export/testdata/players_golden.json"));
  EXPECT_EQ(read_file(dir_ / "slow.json"), golden);
  // The same lines in the same order, the session's address aside.
  std::string slow_log = read_file(log_file);
  for (std::size_t at; (at = slow_log.find(slow.base_url())) != std::string::npos;) {
    slow_log.replace(at, slow.base_url().size(), api_.base_url());
  }
  EXPECT_EQ(slow_log, quick_log);

  double info_arrived = 0, last_list_answered = 0;
  for (const auto& request : slow.requests()) {
    if (request.path == "/wotb/account/info/") info_arrived = request.arrived;
    if (request.path.rfind("/tanks_", 0) == 0) {
      last_list_answered = std::max(last_list_answered, request.answered);
    }
  }
  EXPECT_GT(info_arrived, 0);
  EXPECT_LT(info_arrived, last_list_answered) << "the statistics waited for the tank lists";
}

TEST_F(QuillfenExport, ExitStatusesForFailuresAndUsage) {
  write_file(dir_ / "short.wotreplay", "abc");
  write_file(dir_ / "players.json", "earlier");
  EXPECT_EQ(run({dir_ / "short.wotreplay", dir_ / "players.json"}), 1);
  EXPECT_EQ(read_file(dir_ / "players.json"), "earlier");

  write_file(dir_ / "data.wotreplay", battle_recording());
  api_.add_faults(R"([{"kind": "api_error", "code": 407, "message": "INVALID_APPLICATION_ID",
                     "path": "/wotb/account/info/"}])");
  EXPECT_EQ(run({dir_ / "data.wotreplay", dir_ / "players.json"}), 1);
  EXPECT_EQ(read_file(dir_ / "players.json"), "earlier");

  EXPECT_EQ(run({}), 2);
  EXPECT_EQ(run({"--bogus", "a", "b"}), 2);
  EXPECT_EQ(run({"--help"}), 0);
}

// Without a tank-list base the tank data comes from the publisher's encyclopedia
// and is cached in the data folder; the test tank of the list form is then
// unknown, so nobody is marked a tester. Tank 1 of the battle is in no answer:
// the first run fetches the list once more for it, the second (the same day) not.
TEST_F(QuillfenExport, TankDataFromTheEncyclopediaIsCachedForTheNextRun) {
  ScopedEnvironment no_base("QUILLFEN_TANKS_DB_BASE", "");  // empty: not configured
  const std::string name = "T-62A \u044d\u043d\u0446";  // Cyrillic in the name
  api_.set_encyclopedia(false, R"({"2561": {"tank_id": 2561, "name": ")" + name + R"(",
      "tier": 10, "type": "mediumTank", "nation": "ussr", "is_premium": false},
      "5000": {"name": "Proto", "tier": 8, "type": "heavyTank"}})");
  write_file(dir_ / "data.wotreplay", battle_recording());
  for (int round = 0; round < 2; ++round) {
    const fs::path output = dir_ / ("players_" + std::to_string(round) + ".json");
    ASSERT_EQ(run({dir_ / "data.wotreplay", output}), 0);
    const std::string players = read_file(output);
    EXPECT_NE(players.find("\"tank_short\": \"" + name + "\""), std::string::npos) << players;
    EXPECT_EQ(players.find("\"is_tester\": true"), std::string::npos) << players;
  }
  int encyclopedia = 0;
  for (const auto& request : api_.requests()) {
    encyclopedia += request.path == "/wotb/encyclopedia/vehicles/";
  }
  // Lesta has no id here, so only Wargaming asks; the second run reads the cache.
  EXPECT_EQ(encyclopedia, 2);
  EXPECT_TRUE(fs::exists(dir_ / "appdata" / "Quillfen" / "tanks_wargaming_cache.json"));
}

}  // namespace
