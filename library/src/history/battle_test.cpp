/*
 * Builds replay archives in a temporary directory, reads them back through read_battle and checks
 * the battle's fields, its JSON or the failure text. four_players is the baseline record, meta_of
 * derives a meta.json that agrees with it except for the start time, and the fixture zips both
 * with a fixed two-player recording. The three sources differ on purpose, so an expected value
 * also shows which of them it was taken from. Each test changes one part of the baseline, or
 * leaves one out, before reading.
 */
#include "library/src/history/battle.h"

#include "quillfen/library.h"
#include "test_support/battle_archive.h"
#include "test_support/battle_recording.h"
#include "test_support/recording_builder.h"
#include "test_support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>

namespace quillfen::history {
namespace {

namespace fs = std::filesystem;
using test::RecordBattle;
using test::RecordPlayer;

// Sets only what identifies a player; the other members keep RecordPlayer's defaults until the
// caller changes them.
RecordPlayer player(std::uint64_t account, const char* nickname, std::uint32_t team,
                    std::uint32_t tank, std::uint64_t vehicle) {
  RecordPlayer p;
  p.account_id = account;
  p.nickname = nickname;
  p.team = team;
  p.tank_id = tank;
  p.vehicle_id = vehicle;
  return p;
}

// A random battle of four (the author and his platoon mate against two), a room
// member who only watched, won by team 1 when the enemies were all destroyed.
RecordBattle four_players() {
  RecordBattle b;
  b.arena_id = 2319058483532631656ULL;  // past 2^53
  b.started_at = 1683066472;
  b.winner_team = 1;
  b.finish_reason = 1;
  RecordPlayer author = player(3001, "Early_Author", 1, 2561, 11);
  // The author and his mate share this id, which is what makes them platoon mates: the JSON
  // expects [3003] for 3001 and [3001] for 3003, and an empty list for the two enemies.
  author.prebattle_id = 77;
  author.clan_tag = "CLAN";
  author.damage_dealt = 2105;
  author.kills = 2;
  author.xp = 1010;
  author.credits = 44843;
  RecordPlayer mate = player(3003, "Mate", 1, 5000, 13);
  mate.prebattle_id = 77;
  mate.health_left = -3;
  mate.destroyed_by = 12;
  RecordPlayer enemy = player(3002, "Enemy \"one\"", 2, 1, 12);
  // Both enemies name vehicle 11, the author's, matching his 2 kills. One ends at exactly 0 health
  // and the other below it, as both occur for destroyed vehicles.
  enemy.health_left = 0;
  enemy.destroyed_by = 11;
  RecordPlayer other = player(3004, "Other", 2, 2, 14);
  other.health_left = -2;
  other.destroyed_by = 11;
  // In the room but without tank or vehicle; the expected player lists leave him out although he
  // has a team.
  RecordPlayer watcher = player(3005, "Watcher", 1, 0, 0);
  watcher.watched_only = true;
  // The author must stay at index 1, because later tests edit players[1] to change him. The order
  // also differs from the expected JSON, which starts with the author's team, so output that
  // merely copied the record's order would fail.
  b.players = {enemy, author, mate, other, watcher};
  return b;
}

test::MetaFields meta_of(const RecordBattle& b) {
  test::MetaFields m;
  m.arena_id = b.arena_id;
  // Three seconds later than the record, so the start shows its source: 1683066472 comes from the
  // record, 1683066475 from meta.json.
  m.started_at = b.started_at + 3;
  // Must equal the author's account in four_players, as this is what ties meta.json to one of the
  // record's players.
  m.author_account_id = 3001;
  m.author_nickname = "Early_Author";
  m.tank_id = 2561;
  m.bonus_type = b.bonus_type;
  return m;
}

// GoogleTest constructs a new fixture for each test, so every test has its own directory and file
// names cannot clash between tests.
class Battles : public ::testing::Test {
 protected:
  fs::path write(const std::string& name, const std::string& bytes) {
    const fs::path path = dir_ / name;
    test::write_file(path, bytes);
    return path;
  }
  // Uses the same file name on each call, so a test that calls it repeatedly has to read one
  // archive before building the next.
  fs::path archive(const RecordBattle& b) {
    return write("battle.wotbreplay", test::replay_archive(test::two_player_recording(),
                                                           test::replay_meta_json(meta_of(b)),
                                                           test::battle_results_dat(b)));
  }
  test::TempDir dir_;
};

TEST_F(Battles, ARecordGivesTheWholeBattle) {
  const auto battle = read_battle(archive(four_players()));
  ASSERT_TRUE(battle) << battle.error();
  // The whole text is compared, so member order and escaping count too. The arena id is expected
  // as a string, since a reader that holds numbers as doubles would round it, while the start time
  // stays a number.
  EXPECT_EQ(battle_json(battle.value()),
            R"({"arena_id":"2319058483532631656","started_at":1683066472,"duration_s":300,)"
            R"("map":"rift","mode":1,"game_version":"11.17.0","author_account_id":3001,)"
            R"("author_nickname":"Early_Author","tank_id":2561,"result":"win","finish_reason":1,)"
            R"("damage_dealt":2105,"kills":2,"xp":1010,"credits":44843,"survived":true,"players":[)"
            R"({"account_id":3001,"nickname":"Early_Author","clan_tag":"CLAN","team":1,"tank_id":2561,"platoon_mate_ids":[3003]},)"
            R"({"account_id":3003,"nickname":"Mate","clan_tag":"","team":1,"tank_id":5000,"platoon_mate_ids":[3001]},)"
            R"({"account_id":3002,"nickname":"Enemy \"one\"","clan_tag":"","team":2,"tank_id":1,"platoon_mate_ids":[]},)"
            R"({"account_id":3004,"nickname":"Other","clan_tag":"","team":2,"tank_id":2,"platoon_mate_ids":[]}]})");
}

// The result compares the winning team with the author's team, and survival looks only at his
// health, so the two vary independently: team 2 winning with the author in team 2 at 0 health is a
// win he did not survive. No winner means a draw.
TEST_F(Battles, ResultAndSurvivalFromTheAuthorsSide) {
  struct Case {
    const char* what;
    std::optional<std::uint32_t> winner;
    std::uint32_t author_team;
    std::int64_t author_health;
    Outcome result;
    bool survived;
  };
  const Case cases[] = {
      {"won", 1, 1, 20, Outcome::win, true},
      {"lost, destroyed", 2, 1, -3, Outcome::loss, false},
      {"won from team 2, destroyed with nothing left", 2, 2, 0, Outcome::win, false},
      {"no winner", std::nullopt, 2, 1, Outcome::draw, true},
  };
  for (const Case& c : cases) {
    // Names the running case in any failure message, as all cases share the same assertions.
    SCOPED_TRACE(c.what);
    RecordBattle b = four_players();
    b.winner_team = c.winner;
    b.players[1].team = c.author_team;
    b.players[1].health_left = c.author_health;
    const auto battle = read_battle(archive(b));
    ASSERT_TRUE(battle) << battle.error();
    EXPECT_EQ(battle->result, c.result);
    // Must stop the test here if there is no author, since the next line dereferences him.
    ASSERT_TRUE(battle->author);
    EXPECT_EQ(battle->author->survived, c.survived);
  }
}

// With the author only watching there is no side to judge the result from, but the read still
// succeeds. Of the five players the watcher and the author drop out, which leaves 3.
TEST_F(Battles, AnAuthorWithoutAVehicleHasNoResult) {
  RecordBattle b = four_players();
  b.players[1].watched_only = true;
  const auto battle = read_battle(archive(b));
  ASSERT_TRUE(battle) << battle.error();
  EXPECT_FALSE(battle->result);
  EXPECT_FALSE(battle->author);
  EXPECT_EQ(battle->tank_id, 2561U);  // meta.json's
  EXPECT_EQ(battle->players.size(), 3U);
}

TEST_F(Battles, WithoutARecordTheRecordingsRosterAndNoResult) {
  const RecordBattle b = four_players();
  const auto battle = read_battle(write("a.wotbreplay", test::replay_archive(test::two_player_recording(),
                                                                             test::replay_meta_json(meta_of(b)),
                                                                             std::nullopt)));
  ASSERT_TRUE(battle) << battle.error();
  const std::string json = battle_json(battle.value());
  EXPECT_NE(json.find(R"("started_at":1683066475,)"), std::string::npos) << json;  // meta.json's
  // "Early_Enemy" and the author's empty clan tag exist only in the recording's roster; the record
  // would have given "CLAN". Values only a record can supply must be null, not zero.
  EXPECT_NE(json.find(R"("result":null,"finish_reason":null,"damage_dealt":null,"kills":null,)"
                      R"("xp":null,"credits":null,"survived":null,"players":[)"
                      R"({"account_id":3001,"nickname":"Early_Author","clan_tag":"","team":1,"tank_id":2561,"platoon_mate_ids":[]},)"
                      R"({"account_id":3002,"nickname":"Early_Enemy","clan_tag":"","team":2,"tank_id":2561,"platoon_mate_ids":[]}]})"),
            std::string::npos)
      << json;

  // A recording whose roster cannot be read still gives the battle, without players.
  const auto unread = read_battle(write("b.wotbreplay", test::replay_archive("not a recording",
                                                                             test::replay_meta_json(meta_of(b)),
                                                                             std::nullopt)));
  ASSERT_TRUE(unread) << unread.error();
  EXPECT_TRUE(unread->players.empty());
  EXPECT_EQ(unread->arena_id, b.arena_id);
}

// Nothing of a file that is not a whole, readable archive is used.
TEST_F(Battles, FilesThatAreNoReadableArchiveFailWithTheReason) {
  const RecordBattle b = four_players();
  const std::string meta = test::replay_meta_json(meta_of(b));
  const std::string results = test::battle_results_dat(b);
  struct Case {
    const char* name;
    std::string bytes;
    const char* reason;
  };
  // Each reason is a fragment searched for in the error, so wording around it may change. In the
  // last case only the inner message is cut to 40 bytes and then wrapped again, so the wrapper is
  // intact and the message itself must cause the failure.
  const Case cases[] = {
      {"empty", "", "not a finished replay archive"},
      {"text", "hello", "not a finished replay archive"},
      {"no meta.json", test::zip_archive({{"battle_results.dat", results}}), "the archive has no meta.json"},
      {"meta.json not JSON", test::replay_archive("x", "{\"version\":", results), "meta.json is not JSON"},
      {"meta.json without an arena", test::replay_archive("x", R"({"dbid":"1"})", results), "arenaUniqueId"},
      {"record not a pickle", test::replay_archive("x", meta, "garbage"), "battle_results.dat"},
      {"record's message cut short",
       test::replay_archive("x", meta, test::battle_results_dat(b.arena_id, test::battle_results_message(b).substr(0, 40))),
       "battle_results.dat"},
  };
  for (const Case& c : cases) {
    const auto battle = read_battle(write("case.wotbreplay", c.bytes));
    ASSERT_FALSE(battle) << c.name;
    EXPECT_NE(battle.error().find(c.reason), std::string::npos) << c.name << ": " << battle.error();
  }
  // A path without a file must also come back as a failed result.
  EXPECT_FALSE(read_battle(dir_ / "missing.wotbreplay"));
}

// The game writes the archive at the battle's end; until its last bytes (the
// directory) are there, no part of it is a battle.
TEST_F(Battles, AnArchiveStillBeingWrittenIsNoBattleYet) {
  const std::string whole = test::replay_archive(test::two_player_recording(),
                                                 test::replay_meta_json(meta_of(four_players())),
                                                 test::battle_results_dat(four_players()));
  // Tries prefixes of 0, 7, 14 and so on bytes, always shorter than the whole; the step keeps the
  // number of files written and read down.
  for (std::size_t size = 0; size < whole.size(); size += 7) {
    EXPECT_FALSE(read_battle(write("growing.wotbreplay", whole.substr(0, size)))) << size;
  }
  // The complete bytes under the same name must succeed, which shows that the failures above came
  // from the missing end alone.
  EXPECT_TRUE(read_battle(write("growing.wotbreplay", whole)));
}

TEST_F(Battles, TheCInterfaceGivesTheJsonOrTheReason) {
  const fs::path good = archive(four_players());
  // The interface takes UTF-16 paths. The returned text belongs to the caller and has to be given
  // back through quillfen_free_battle, after its last use.
  char* text = quillfen_read_battle(good.u16string().c_str());
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(std::string(text), battle_json(read_battle(good).value()));
  // A successful read leaves an empty message, so a caller can't mistake an older failure for this
  // one.
  EXPECT_STREQ(quillfen_last_battle_read_failure_message(), "");
  quillfen_free_battle(text);

  // Begins like a zip file's first entry but has no directory, so it must be reported as
  // unfinished.
  const fs::path bad = write("bad.wotbreplay", "PK\x03\x04");
  EXPECT_EQ(quillfen_read_battle(bad.u16string().c_str()), nullptr);
  EXPECT_NE(std::string(quillfen_last_battle_read_failure_message()).find("not a finished replay archive"),
            std::string::npos);
  // A null path is reported like any other failure, with a null result and a message, and freeing
  // null must be harmless.
  EXPECT_EQ(quillfen_read_battle(nullptr), nullptr);
  EXPECT_STRNE(quillfen_last_battle_read_failure_message(), "");
  quillfen_free_battle(nullptr);
}

}  // namespace
}  // namespace quillfen::history
