// Every replay archive the game wrote (../shared/real/recordings beside the
// repository) read as a battle, and the meaning of every field of the game's record
// that the reader uses checked on every record that has one. Skipped when the folder
// is missing.
#include "library/src/history/battle.h"

#include "library/src/export/roster.h"
#include "library/src/recording/archive_reader.h"
#include "library/src/recording/read_recording.h"

#include "test_support/fixture_paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace quillfen::history {
namespace {

namespace fs = std::filesystem;

fs::path real_recordings() { return test::source_path("../shared/real/recordings"); }

#define REQUIRE_REAL_RECORDINGS()                                                            \
  if (!fs::is_directory(real_recordings())) {                                                \
    GTEST_SKIP() << real_recordings().string() << " is missing: no real archive was read"; \
  }

std::vector<fs::path> archives() {
  std::vector<fs::path> out;
  for (const auto& entry : fs::directory_iterator(real_recordings())) {
    if (entry.path().extension() == ".wotbreplay") out.push_back(entry.path());
  }
  std::sort(out.begin(), out.end());
  return out;
}

struct RealArchive {
  fs::path path;
  ReplayMeta meta;
  std::optional<BattleResults> record;
};

// Each archive's meta.json and record, read member by member.
std::vector<RealArchive> read_all() {
  std::vector<RealArchive> out;
  for (const fs::path& path : archives()) {
    std::ifstream file(path, std::ios::binary);
    RealArchive a{path, {}, {}};
    auto meta = recording::read_archive_member(file, "meta.json", kMaxReplayMetaSize);
    EXPECT_TRUE(meta.bytes) << path;
    if (!meta.bytes) continue;
    const auto& text = meta.bytes.value();
    auto parsed = parse_replay_meta(std::string(reinterpret_cast<const char*>(text.data()), text.size()));
    EXPECT_TRUE(parsed) << path << ": " << parsed.error();
    if (!parsed) continue;
    a.meta = parsed.value();
    auto results = recording::read_archive_member(file, "battle_results.dat", kMaxBattleResultsSize);
    if (!results.missing) {
      EXPECT_TRUE(results.bytes) << path;
      if (!results.bytes) continue;
      auto record = parse_battle_results(results.bytes.value());
      EXPECT_TRUE(record) << path << ": " << record.error();
      if (record) a.record = std::move(record.value());
    }
    out.push_back(std::move(a));
  }
  return out;
}

const RecordVehicle* vehicle_of(const BattleResults& r, std::uint64_t account) {
  for (const RecordVehicle& v : r.vehicles) {
    if (v.account_id == account) return &v;
  }
  return nullptr;
}

// Runs `check(archive, record, author's vehicle)` for every real archive with a
// record, each under its file name.
template <typename Check>
void for_each_record(Check check) {
  for (const RealArchive& a : read_all()) {
    if (!a.record) continue;
    SCOPED_TRACE(a.path.filename().string());
    const RecordVehicle* author = vehicle_of(*a.record, a.meta.author_account_id);
    ASSERT_NE(author, nullptr);
    check(a, *a.record, *author);
  }
}

TEST(RealBattles, EveryArchiveIsReadAndThoseWithARecordHaveAResult) {
  REQUIRE_REAL_RECORDINGS();
  std::size_t read = 0;
  std::size_t with_result = 0;
  for (const fs::path& path : archives()) {
    const auto battle = read_battle(path);
    ASSERT_TRUE(battle) << path << ": " << battle.error();
    ++read;
    const bool has_record = path.filename().string().find("_no_results") == std::string::npos;
    EXPECT_EQ(battle->result.has_value(), has_record) << path;
    EXPECT_EQ(battle->author.has_value(), has_record) << path;
    if (battle->result) ++with_result;
  }
  EXPECT_EQ(read, 27U);
  EXPECT_EQ(with_result, 25U);
}

// The players read from the record are the players that the export reads from the
// recording: accounts, nicknames, teams, tanks and platoons.
TEST(RealBattles, PlayersAgreeWithTheRecordingsRoster) {
  REQUIRE_REAL_RECORDINGS();
  std::size_t compared = 0;
  for (const fs::path& path : archives()) {
    const auto battle = read_battle(path);
    ASSERT_TRUE(battle) << path;
    const auto stream = recording::read_recording(path);
    ASSERT_TRUE(stream) << path;
    const exporting::PlayersList roster = exporting::build_roster(stream.value(), {});
    if (roster.empty()) {
      // A roster this export does not read (game versions 4.x): no players then.
      EXPECT_TRUE(battle->players.empty()) << path;
      continue;
    }
    ++compared;
    std::map<std::uint64_t, const exporting::PlayerRecord*> by_account;
    for (const auto& r : roster) by_account[r.account_id] = &r;
    ASSERT_EQ(battle->players.size(), roster.size()) << path;
    for (const BattlePlayer& p : battle->players) {
      SCOPED_TRACE(path.filename().string() + " account " + std::to_string(p.account_id));
      ASSERT_TRUE(by_account.count(p.account_id));
      const exporting::PlayerRecord& r = *by_account[p.account_id];
      EXPECT_EQ(p.nickname, r.nickname.value_or(""));
      EXPECT_EQ(p.team, r.team_number);
      EXPECT_EQ(p.tank_id, r.tank_id);
      EXPECT_EQ(p.clan_tag, r.clan_tag.value_or(""));
      const auto roster_mates = r.platoon_mate_ids.value_or(std::vector<std::uint32_t>{});
      const std::vector<std::uint64_t> mates(roster_mates.begin(), roster_mates.end());
      EXPECT_EQ(p.platoon_mate_ids, mates);
    }
  }
  EXPECT_GE(compared, 25U);
}

// What the record and meta.json both say, they say alike.
TEST(RealBattles, RecordAgreesWithMetaJson) {
  REQUIRE_REAL_RECORDINGS();
  for_each_record([&](const RealArchive& a, const BattleResults& r, const RecordVehicle& author) {
    EXPECT_EQ(r.arena_id, a.meta.arena_id);
    EXPECT_EQ(r.bonus_type, a.meta.bonus_type);
    // Field 2 is the start: within seconds of meta.json's (when the recording began).
    ASSERT_TRUE(r.started_at);
    EXPECT_LE(*r.started_at, a.meta.started_at + 1);
    EXPECT_GE(*r.started_at, a.meta.started_at - 12);
    // No winner only where time ran out, or in a room where one player drove alone.
    if (!r.winner_team) {
      EXPECT_TRUE(r.finish_reason == 3U || r.vehicles.size() == 1) << r.vehicles.size();
    }
    EXPECT_EQ(author.tank_id, a.meta.tank_id);
    // Experience and credits of the author's vehicle are the battle's own figures for
    // him (181, 183); a training room pays neither.
    EXPECT_EQ(author.xp, r.author_xp.value_or(0));
    EXPECT_EQ(author.credits, r.author_credits.value_or(0));
  });
}

// Survival is health left above zero (a destroyed vehicle keeps 0 or less, or none):
// no vehicle that names its destroyer survived, and in a battle ended by a team
// destroyed (finish reason 1) no vehicle of the losing team survived.
TEST(RealBattles, SurvivalAgreesWithDestroyersAndTheFinish) {
  REQUIRE_REAL_RECORDINGS();
  std::size_t finished_by_destruction = 0;
  for_each_record([&](const RealArchive&, const BattleResults& r, const RecordVehicle&) {
    for (const RecordVehicle& v : r.vehicles) {
      if (v.destroyed_by) {
        EXPECT_FALSE(v.survived()) << v.vehicle_id;
        EXPECT_TRUE(std::any_of(r.vehicles.begin(), r.vehicles.end(),
                                [&](const RecordVehicle& w) { return w.vehicle_id == *v.destroyed_by; }));
      }
      // Bonus type 27 destroys vehicles without naming a destroyer.
      if (!v.survived() && r.bonus_type != 27U) {
        EXPECT_TRUE(v.destroyed_by) << v.vehicle_id;
      }
    }
    if (r.finish_reason == 1U && r.winner_team) {
      ++finished_by_destruction;
      for (const RecordVehicle& v : r.vehicles) {
        if (v.team != *r.winner_team) {
          EXPECT_FALSE(v.survived()) << v.vehicle_id;
        }
      }
    }
  });
  EXPECT_GE(finished_by_destruction, 15U);
}

// Kills: the author's are the targets he destroyed in his own list (302); every
// vehicle's are the vehicles that name it as their destroyer.
TEST(RealBattles, KillsAgreeWithTheDestroyedVehicles) {
  REQUIRE_REAL_RECORDINGS();
  for_each_record([&](const RealArchive&, const BattleResults& r, const RecordVehicle& author) {
    if (r.author_targets) {
      const auto destroyed = std::count_if(r.author_targets->begin(), r.author_targets->end(),
                                           [](const AuthorTarget& t) { return t.destroyed; });
      EXPECT_EQ(author.kills, static_cast<std::uint64_t>(destroyed));
    }
    if (r.bonus_type == 27U) return;  // no destroyer named there
    for (const RecordVehicle& v : r.vehicles) {
      const auto victims = std::count_if(r.vehicles.begin(), r.vehicles.end(), [&](const RecordVehicle& w) {
        return w.destroyed_by == v.vehicle_id;
      });
      EXPECT_EQ(v.kills, static_cast<std::uint64_t>(victims)) << v.vehicle_id;
    }
  });
}

// Damage dealt: the author's is the damage of his own list (302) to vehicles of the
// other team (his shots at himself or his allies do not count). Records without the
// list (6.x): in a random battle what a team dealt is what the other team received,
// at most (received damage also counts what a team did to itself).
TEST(RealBattles, DamageDealtAgreesWithTheTargetsAndTheDamageReceived) {
  REQUIRE_REAL_RECORDINGS();
  for_each_record([&](const RealArchive&, const BattleResults& r, const RecordVehicle& author) {
    if (r.author_targets) {
      std::uint64_t to_enemies = 0;
      for (const AuthorTarget& t : *r.author_targets) {
        const auto target = std::find_if(r.vehicles.begin(), r.vehicles.end(),
                                         [&](const RecordVehicle& v) { return v.vehicle_id == t.vehicle_id; });
        ASSERT_NE(target, r.vehicles.end());
        if (target->team != author.team) to_enemies += t.damage;
      }
      EXPECT_EQ(author.damage_dealt, to_enemies);
    }
    if (r.bonus_type == 1U) {
      for (const std::uint32_t team : {1U, 2U}) {
        std::uint64_t dealt = 0;
        std::uint64_t received = 0;
        for (const RecordVehicle& v : r.vehicles) {
          if (v.team == team) dealt += v.damage_dealt;
          if (v.team == 3 - team) received += v.damage_received;
        }
        EXPECT_LE(dealt, received) << "team " << team;
        EXPECT_GT(dealt, 0U) << "team " << team;
      }
    }
  });
}

}  // namespace
}  // namespace quillfen::history
