/*
 * Builds a Battle from one finished replay archive. read_battle parses meta.json first, because
 * both ways of building the battle start from it, then looks for battle_results.dat. A record goes
 * to battle_from_record; only when that member is missing does the recording's roster go to
 * battle_from_roster. Both begin with from_meta and finish with order_by_team. Each failing step
 * returns its reason as text, which the next level passes on.
 */
#include "library/src/history/battle.h"

#include <algorithm>
#include <fstream>
#include <new>
#include <string_view>
#include <utility>

#include "library/src/context/library_log.h"
#include "library/src/export/platoons.h"
#include "library/src/export/roster.h"
#include "library/src/recording/archive_reader.h"
#include "library/src/recording/read_recording.h"

namespace quillfen::history {
namespace {

using recording::fail;

// Teams 0 to 2 rank by their number, while an unknown or larger team shares rank 3, so teams 2,
// none, 1, 5 come out as 1, 2, none, 5. The sort has to be stable to keep the source's order
// within a team.
void order_by_team(std::vector<BattlePlayer>& players) {
  const auto rank = [](const BattlePlayer& p) { return p.team && *p.team <= 2 ? *p.team : 3; };
  std::stable_sort(players.begin(), players.end(),
                   [&](const BattlePlayer& a, const BattlePlayer& b) { return rank(a) < rank(b); });
}

// Leaves result, finish_reason, author and players unset, so a caller that learns nothing more
// reports them as unknown.
Battle from_meta(const ReplayMeta& meta) {
  Battle b;
  b.arena_id = meta.arena_id;
  b.started_at = meta.started_at;
  b.duration_s = meta.duration_s;
  b.map = meta.map;
  b.mode = meta.bonus_type;
  b.game_version = meta.game_version;
  b.author_account_id = meta.author_account_id;
  b.author_nickname = meta.author_nickname;
  b.tank_id = meta.tank_id;
  return b;
}

// The order of the checks decides the message: a file that is no archive is reported as such
// before anything is said about the member.
recording::Result<std::vector<std::byte>> member_or_failure(recording::ArchiveMember member,
                                                            std::string_view name) {
  if (!member.is_archive) return fail("not a finished replay archive (" + member.bytes.error() + ")");
  if (member.missing) return fail("the archive has no " + std::string(name));
  if (!member.bytes) return fail(std::string(name) + ": " + member.bytes.error());
  // A data member is not moved implicitly on return; without std::move the whole buffer would be
  // copied.
  return std::move(member.bytes);
}

}  // namespace

Battle battle_from_record(const ReplayMeta& meta, const BattleResults& record) {
  Battle b = from_meta(meta);
  b.arena_id = record.arena_id;
  // An absent value in the record must not erase the one from meta.json.
  if (record.started_at) b.started_at = *record.started_at;
  if (record.bonus_type) b.mode = record.bonus_type;
  b.finish_reason = record.finish_reason;

  // seats[i] and players[i] describe the same vehicle; the loop must append to both on every pass.
  std::vector<exporting::PlatoonSeat> seats;
  for (const RecordVehicle& v : record.vehicles) {
    const auto member = std::find_if(record.members.begin(), record.members.end(),
                                     [&](const RecordMember& m) { return m.account_id == v.account_id; });
    BattlePlayer p;
    p.account_id = v.account_id;
    p.team = v.team;
    p.tank_id = v.tank_id;
    std::uint64_t prebattle = 0;
    // A vehicle without a matching member still becomes a player, with empty names and prebattle
    // 0.
    if (member != record.members.end()) {
      p.nickname = member->nickname;
      p.clan_tag = member->clan_tag;
      prebattle = member->prebattle_id;
    }
    seats.push_back({v.account_id, v.team, prebattle});
    b.players.push_back(std::move(p));
  }
  // The mates are matched by index, so they must be handed out before order_by_team moves the
  // players.
  auto mates = exporting::platoon_mates(seats);
  for (std::size_t i = 0; i < b.players.size(); ++i) b.players[i].platoon_mate_ids = std::move(mates[i]);
  order_by_team(b.players);

  std::optional<std::uint32_t> author_team;
  const auto vehicle = std::find_if(record.vehicles.begin(), record.vehicles.end(), [&](const RecordVehicle& v) {
    return v.account_id == meta.author_account_id;
  });
  // If the author has no vehicle, tank_id keeps its value from meta.json, and author and result
  // stay unknown.
  if (vehicle != record.vehicles.end()) {
    author_team = vehicle->team;
    b.tank_id = vehicle->tank_id;
    b.author = AuthorResults{vehicle->damage_dealt, vehicle->kills, vehicle->xp, vehicle->credits,
                             vehicle->survived()};
  }
  // A team missing from the record reads as 0 and gives no result. For an author in team 2, winner
  // 2 is a win, winner 1 a loss and no winner a draw.
  if (author_team == 1 || author_team == 2) {
    if (!record.winner_team) {
      b.result = Outcome::draw;
    } else {
      b.result = *record.winner_team == *author_team ? Outcome::win : Outcome::loss;
    }
  }
  return b;
}

// The roster's platoon mates are taken over as they stand; absent names become empty strings.
Battle battle_from_roster(const ReplayMeta& meta, const exporting::PlayersList& roster) {
  Battle b = from_meta(meta);
  for (const exporting::PlayerRecord& r : roster) {
    BattlePlayer p;
    p.account_id = r.account_id;
    p.nickname = r.nickname.value_or("");
    p.clan_tag = r.clan_tag.value_or("");
    p.team = r.team_number;
    p.tank_id = r.tank_id;
    if (r.platoon_mate_ids) p.platoon_mate_ids.assign(r.platoon_mate_ids->begin(), r.platoon_mate_ids->end());
    b.players.push_back(std::move(p));
  }
  order_by_team(b.players);
  return b;
}

recording::Result<Battle> read_battle(const std::filesystem::path& path) {
  try {
    std::ifstream file(path, std::ios::binary);
    if (!file.is_open()) return fail("cannot open the file");
    auto meta_bytes = member_or_failure(recording::read_archive_member(file, "meta.json", kMaxReplayMetaSize), "meta.json");
    if (!meta_bytes) return fail(meta_bytes.error());
    // The string_view below points into meta_bytes, which must therefore outlive the parsing.
    const auto& text = meta_bytes.value();
    auto meta = parse_replay_meta(std::string_view(reinterpret_cast<const char*>(text.data()), text.size()));
    if (!meta) return fail(meta.error());

    auto results = recording::read_archive_member(file, "battle_results.dat", kMaxBattleResultsSize);
    // Only a missing record leads to the roster; a damaged one falls through to member_or_failure
    // and fails the read.
    if (results.missing) {
      // The roster's debug lines are the export's; a history read logs nothing.
      const context::LogCapture quiet;
      // Stays empty if the recording cannot be read; the battle is then still returned with what
      // meta.json gave.
      exporting::PlayersList roster;
      if (auto stream = recording::read_recording(path)) roster = exporting::build_roster(stream.value(), {});
      return battle_from_roster(meta.value(), roster);
    }
    auto bytes = member_or_failure(std::move(results), "battle_results.dat");
    if (!bytes) return fail(bytes.error());
    auto record = parse_battle_results(bytes.value());
    if (!record) return fail(record.error());
    return battle_from_record(meta.value(), record.value());
  } catch (const std::bad_alloc&) {
    return fail("out of memory while reading the archive");
  }
}

}  // namespace quillfen::history
