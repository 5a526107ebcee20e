/*
 * Folds decoded packets into maps keyed by account, then turns those into one record per account.
 * The steps build on one another: the team fallback runs before records are made so that they
 * carry the final team, and the author is marked while records are still in account-id order,
 * ahead of the sort. Platoon mates are worked out last, from the same maps. The merged state lives
 * in one local value that is passed along, so no roster data carries over between calls.
 */
#include "library/src/export/roster.h"

#include "library/src/export/platoons.h"
#include "library/src/export/recording_folder_name.h"
#include "library/src/export/unicode_lower.h"
#include "library/src/context/library_log.h"

#include <algorithm>
#include <limits>
#include <map>
#include <set>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace quillfen::exporting {
namespace {

using recording::packet::BasePlayerCreatePayload;
using AccountId = std::uint32_t;
using PlatoonKey = std::pair<std::uint32_t, std::uint32_t>;  // team number, prebattle id

// Everything the packets say, keyed by account, before it becomes records.
struct Collected {
  // Decides who gets a record: an id present only in the other maps yields none. The set also
  // hands out ids once and in ascending order, which mark_author relies on.
  std::set<AccountId> accounts;
  std::map<AccountId, std::string> nickname;
  std::map<AccountId, std::uint32_t> team;
  std::map<AccountId, std::string> clan;
  // The team here is the one named along with the prebattle id; a later team change alone does not
  // rewrite it.
  std::map<AccountId, PlatoonKey> platoon;
  std::map<AccountId, std::uint16_t> tank;
  std::map<AccountId, std::uint8_t> gunmarks;
  std::map<AccountId, std::vector<std::string>> boosters;
  std::vector<AccountId> ordered_ids;  // accountDatabaseIds, duplicates kept
  // Members of a training room who do not play, as the latest update says.
  std::set<AccountId> room_members_only;
  std::optional<std::string> author;
};

// Reads the first two bytes, low byte first: 0x01 0x0A gives 1 + 10 * 256 = 2561. Shorter data
// gives nothing, so merge_player keeps the tank id it had.
std::optional<std::uint16_t> tank_id_of(const std::vector<std::uint8_t>& veh_data) {
  if (veh_data.size() < 2) return std::nullopt;
  return static_cast<std::uint16_t>(veh_data[0] | (veh_data[1] << 8));
}

// Login ids are 64 bits wide but the maps use 32. Without this test the cast would turn 4294967297
// into account 1 and change that player's data.
bool fits_32_bits(std::uint64_t id) { return id <= std::numeric_limits<AccountId>::max(); }

void merge_login(Collected& c, const BasePlayerCreatePayload& login) {
  if (!c.author) c.author = login.author_nickname;
  if (const auto& ids = login.args.account_database_ids) {
    for (const std::uint64_t id : *ids) {
      if (!fits_32_bits(id)) continue;
      c.accounts.insert(static_cast<AccountId>(id));
      // Ids that were skipped leave no gap, so they count neither for the halves nor for the sort
      // position.
      c.ordered_ids.push_back(static_cast<AccountId>(id));
    }
  }
  if (const auto& categories = login.args.players_battle_categories_ids) {
    for (const auto& entry : *categories) {
      if (!fits_32_bits(entry.account_id)) continue;
      const auto id = static_cast<AccountId>(entry.account_id);
      c.accounts.insert(id);
      // Any other category, or none, leaves the team an earlier packet set, though the account is
      // listed all the same.
      if (entry.category == 1) c.team[id] = 2;
      if (entry.category == 0) c.team[id] = 1;
    }
  }
}

void merge_player(Collected& c, const recording::packet::Player& p, bool log_vehicle_data) {
  const AccountId id = p.account_id;
  // An absent flag counts as zero, so a later entry without it puts the account back among the
  // players.
  if (p.room_member_only.value_or(0) != 0) {
    c.room_members_only.insert(id);
  } else {
    c.room_members_only.erase(id);
  }
  // try_emplace looks at the key and not at the text, so an empty first nickname stays too.
  c.nickname.try_emplace(id, p.nickname);
  c.team[id] = p.team_number;
  if (p.clan_tag) c.clan[id] = *p.clan_tag;
  // Zero means no platoon. Neither zero nor an absent id clears a pair stored earlier.
  if (p.prebattle_id && *p.prebattle_id != 0) c.platoon[id] = {p.team_number, *p.prebattle_id};
  if (p.serialized_veh_data) {
    if (const auto tank = tank_id_of(*p.serialized_veh_data)) c.tank[id] = *tank;
    if (log_vehicle_data) context::log_line(vehicle_debug_line(p.nickname, *p.serialized_veh_data));
  }
  if (p.gun_marks) {
    // Clamped before narrowing: 300 becomes 255 and -5 becomes 0, where a bare cast would give 44
    // and 251. The level below counts only when this field is absent.
    c.gunmarks[id] = static_cast<std::uint8_t>(std::clamp(p.gun_marks->type, 0, 255));
  } else if (p.gunmarkerlevel) {
    c.gunmarks[id] = static_cast<std::uint8_t>(std::min<std::uint32_t>(*p.gunmarkerlevel, 255));
  }
  if (!p.boosters.empty()) c.boosters[id] = p.boosters;
  c.accounts.insert(id);
}

Collected collect(const recording::DecodedStream& stream) {
  Collected c;
  const bool log_vehicle_data = stream.reader == recording::ReaderKind::strict;
  for (const recording::Packet& packet : stream.packets) {
    if (const auto* login = stream.base_player_create(packet)) {
      merge_login(c, *login);
    } else if (const auto* method = stream.arena_update(packet)) {
      if (!method->roster || !method->roster->players) continue;
      for (const auto& player : *method->roster->players) merge_player(c, player, log_vehicle_data);
    }
  }
  // The overlay shows who plays. The room's other members are in the arena's
  // roster (and the login's account list) all the same.
  for (const AccountId id : c.room_members_only) {
    // Done after the last packet, since a later update can still reverse the flag. Erasing the
    // platoon pair keeps these members out of the head count in assign_platoon_mates.
    c.accounts.erase(id);
    c.platoon.erase(id);
  }
  return c;
}

// A recording whose roster does not tell the teams apart: the login packet's
// list holds the first team's accounts before the second's. A list of one
// account (a player alone in a training room) has no second team to split off.
void apply_team_fallback(Collected& c) {
  std::set<std::uint32_t> distinct;
  for (const auto& [id, team] : c.team) distinct.insert(team);
  if (distinct.size() >= 2 || c.ordered_ids.size() < 2) return;
  // An odd list gives the extra account to team 2: of 15 ids, indexes 0 to 6 get team 1 and 7 to
  // 14 get team 2. Accounts outside the list keep their team.
  const std::size_t half = c.ordered_ids.size() / 2;
  for (std::size_t i = 0; i < c.ordered_ids.size(); ++i) {
    c.team[c.ordered_ids[i]] = i < half ? 1 : 2;
  }
}

template <typename Map>
auto find_value(const Map& map, AccountId id) -> std::optional<typename Map::mapped_type> {
  const auto it = map.find(id);
  if (it == map.end()) return std::nullopt;
  return it->second;
}

void fill_tank_attributes(PlayerRecord& r, const TankLookup& lookup) {
  if (!r.tank_id || !lookup) return;
  // A tank the lookup does not know leaves the record's attributes as they were.
  if (const auto tank = lookup(*r.tank_id)) {
    r.tank_level = tank->level;
    r.tank_short = tank->short_name;
    r.tank_class = tank->tank_class;
    r.is_test_tank = tank->test_tank;
  }
}

PlayerRecord make_record(const Collected& c, AccountId id, const TankLookup& lookup) {
  PlayerRecord r;
  r.account_id = id;
  r.nickname = find_value(c.nickname, id);
  r.team_number = find_value(c.team, id);
  r.clan_tag = find_value(c.clan, id);
  r.tank_id = find_value(c.tank, id);
  fill_tank_attributes(r, lookup);
  r.gunmarks = find_value(c.gunmarks, id);
  if (const auto platoon = find_value(c.platoon, id)) r.platoon_id = platoon->second;
  r.boosters = find_value(c.boosters, id);
  return r;
}

void mark_author(PlayersList& records, const std::optional<std::string>& author) {
  if (!author) return;
  const std::string wanted = to_lower_full(*author);
  for (PlayerRecord& r : records) {  // still in ascending account-id order
    // Accounts known only from the login packet have no nickname; testing for that keeps an empty
    // author name from matching them.
    if (r.nickname && to_lower_full(*r.nickname) == wanted) {
      r.is_author = true;
      return;
    }
  }
}

void sort_records(PlayersList& records, const std::vector<AccountId>& ordered_ids) {
  std::unordered_map<AccountId, std::size_t> position;
  // The first position of a repeated id stays: 30, 20, 30 puts 30 at 0 and 20 at 1.
  for (std::size_t i = 0; i < ordered_ids.size(); ++i) position.try_emplace(ordered_ids[i], i);
  const auto key = [&](const PlayerRecord& r) {
    const std::uint32_t team = r.team_number.value_or(0);
    const int team_rank = team == 1 ? 0 : team == 2 ? 1 : 2;
    const auto it = position.find(r.account_id);
    const std::size_t pos = it == position.end() ? std::numeric_limits<std::size_t>::max()
                                                 : it->second;
    // Account ids are unique among the records, so no two keys are equal and the result does not
    // depend on std::sort being unstable.
    return std::tuple(team_rank, pos, r.account_id);
  };
  std::sort(records.begin(), records.end(),
            [&](const PlayerRecord& a, const PlayerRecord& b) { return key(a) < key(b); });
}

// Platoons as platoons.h has them; a room's members also lose their platoon id.
void assign_platoon_mates(PlayersList& records, const Collected& c) {
  std::map<PlatoonKey, std::vector<AccountId>> groups;  // map order: ascending ids
  std::map<std::uint32_t, std::size_t> sharing;  // prebattle id: players, both teams
  for (const auto& [id, key] : c.platoon) {
    groups[key].push_back(id);
    // Counted by prebattle id alone: two players in team 1 and one in team 2 on id 88 make three,
    // which is a room even though each team's group is small.
    ++sharing[key.second];
  }
  for (PlayerRecord& r : records) {
    if (!r.platoon_id) continue;
    if (sharing[*r.platoon_id] > kLargestPlatoon) {
      r.platoon_id.reset();
      continue;
    }
    if (!r.team_number) continue;
    // Looked up by the record's final team, while groups use the team stored with the prebattle
    // id. When no group matches, the record keeps its platoon id but gets no mates.
    const auto group = groups.find({*r.team_number, *r.platoon_id});
    if (group == groups.end()) continue;
    std::vector<AccountId> mates;
    for (const AccountId id : group->second) {
      if (id != r.account_id) mates.push_back(id);
    }
    if (!mates.empty()) r.platoon_mate_ids = std::move(mates);
  }
}

}  // namespace

// Each byte becomes two lower-case hex digits, high half first, so 0xAB is written as "ab". Fewer
// than two bytes end in "None".
std::string vehicle_debug_line(const std::string& nickname,
                               const std::vector<std::uint8_t>& serialized_veh_data) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string line = "[DEBUG] " + nickname + " serialized_veh_data[0..16]: ";
  const std::size_t shown = std::min<std::size_t>(serialized_veh_data.size(), 16);
  for (std::size_t i = 0; i < shown; ++i) {
    if (i > 0) line.push_back(' ');
    line.push_back(kHex[serialized_veh_data[i] >> 4]);
    line.push_back(kHex[serialized_veh_data[i] & 0x0F]);
  }
  const auto tank = tank_id_of(serialized_veh_data);
  line += " => tank_id=";
  line += tank ? std::to_string(*tank) : "None";
  return line;
}

void fill_tank_attributes(PlayersList& players, const TankLookup& lookup) {
  // Resolves to the overload for a single record, so this is no recursion.
  for (PlayerRecord& record : players) fill_tank_attributes(record, lookup);
}

PlayersList build_roster(const recording::DecodedStream& stream, const TankLookup& lookup,
                         std::string_view author_hint) {
  Collected c = collect(stream);
  apply_team_fallback(c);
  PlayersList records;
  records.reserve(c.accounts.size());
  for (const AccountId id : c.accounts) records.push_back(make_record(c, id, lookup));
  // The hint is parsed only when no login packet gave an author. Marking must precede the sort: if
  // accounts 9 (team 1) and 3 (team 2) both match, 3 gets the mark although it is sorted after 9.
  mark_author(records, c.author ? c.author : nickname_in_recording_folder_name(author_hint));
  sort_records(records, c.ordered_ids);
  assign_platoon_mates(records, c);
  return records;
}

}  // namespace quillfen::exporting
