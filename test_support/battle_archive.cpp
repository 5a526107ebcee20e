/*
 * Builds a finished battle's replay archive from plain structs. battle_results_message writes the
 * protobuf bytes, battle_results_dat wraps them in a pickle with the arena id, and replay_archive
 * zips the result with the recording and the JSON from replay_meta_json. The steps are separate
 * functions, so a test can put bytes of its own in place of any one of them.
 */
#include "test_support/battle_archive.h"

#include <nlohmann/json.hpp>

#include "test_support/recording_builder.h"

namespace quillfen::test {

std::string battle_results_message(const RecordBattle& battle) {
  ProtoWriter top;
  top.varint_field(2, static_cast<std::uint64_t>(battle.started_at));
  if (battle.winner_team) top.varint_field(3, *battle.winner_team);
  top.varint_field(4, battle.finish_reason);
  top.varint_field(9, battle.bonus_type);
  // Each member is a nested message: the inner info has to be complete before its bytes go into
  // the outer one as field 2, beside the account id.
  for (const RecordPlayer& p : battle.players) {
    ProtoWriter info;
    info.bytes_field(1, p.nickname);
    // Zero and empty values are left out here and below, so a reader meets an absent field, not a
    // stored 0.
    if (p.prebattle_id != 0) info.varint_field(2, p.prebattle_id);
    info.varint_field(3, p.team);
    if (!p.clan_tag.empty()) info.bytes_field(5, p.clan_tag);
    ProtoWriter member;
    member.varint_field(1, p.account_id).bytes_field(2, info.bytes());
    top.bytes_field(201, member.bytes());
  }
  for (const RecordPlayer& p : battle.players) {
    // Someone who only watched keeps the 201 entry above but gets no 301 entry.
    if (p.watched_only) continue;
    ProtoWriter info;
    // The cast keeps a negative health's two's complement bits: -1 goes out as
    // 18446744073709551615. Only exactly 0 is left out.
    if (p.health_left != 0) info.varint_field(1, static_cast<std::uint64_t>(p.health_left));
    if (p.credits != 0) info.varint_field(2, p.credits);
    if (p.xp != 0) info.varint_field(3, p.xp);
    if (p.damage_dealt != 0) info.varint_field(8, p.damage_dealt);
    if (p.kills != 0) info.varint_field(18, p.kills);
    // Tested for presence, not for zero, so a destroyed_by of 0 would still be written.
    if (p.destroyed_by) info.varint_field(25, *p.destroyed_by);
    info.varint_field(101, p.account_id).varint_field(102, p.team).varint_field(103, p.tank_id);
    ProtoWriter vehicle;
    vehicle.varint_field(1, p.vehicle_id).bytes_field(2, info.bytes());
    top.bytes_field(301, vehicle.bytes());
  }
  return top.bytes();
}

std::string battle_results_dat(std::uint64_t arena_id, std::string_view message) {
  PickleWriter w(2);
  w.unsigned_integer(arena_id).py2_string(message).pair();
  return w.finish();
}

std::string battle_results_dat(const RecordBattle& battle) {
  return battle_results_dat(battle.arena_id, battle_results_message(battle));
}

std::string replay_meta_json(const MetaFields& meta) {
  // Only the values taken from meta vary; mapId, for one, stays 5 whatever meta.map names.
  const nlohmann::json doc = {
      {"version", meta.version},
      {"title", ""},
      {"dbid", std::to_string(meta.author_account_id)},
      {"playerName", meta.author_nickname},
      {"battleStartTime", std::to_string(meta.started_at)},
      {"playerVehicleName", "A140_ASTRON_REX_105"},
      {"mapName", meta.map},
      {"arenaUniqueId", std::to_string(meta.arena_id)},
      {"battleDuration", meta.duration_s},
      {"vehicleCompDescriptor", meta.tank_id},
      {"camouflageId", -1},
      {"mapId", 5},
      {"arenaBonusType", meta.bonus_type}};
  return doc.dump();
}

std::string replay_archive(std::string_view recording, std::string_view meta_json,
                           std::optional<std::string_view> battle_results) {
  std::vector<ZipEntry> entries;
  // Without a value the archive has no such entry, while an empty view still adds an entry of zero
  // length.
  if (battle_results) entries.emplace_back("battle_results.dat", std::string(*battle_results));
  entries.emplace_back("data.wotreplay", std::string(recording));
  entries.emplace_back("meta.json", std::string(meta_json));
  return zip_archive(entries);
}

}  // namespace quillfen::test
