// Finished replay archives as the game leaves them at a battle's end: meta.json,
// the end-of-battle record battle_results.dat (a pickle of (arena id, protobuf
// message)) and the recording data.wotreplay, written byte by byte for tests.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillfen::test {

struct RecordPlayer {
  std::uint64_t account_id = 0;
  std::string nickname;
  std::uint32_t team = 1;
  std::uint32_t tank_id = 0;
  std::uint64_t vehicle_id = 0;
  std::uint64_t prebattle_id = 0;
  std::string clan_tag;
  bool watched_only = false;           // a room member without a vehicle
  std::int64_t health_left = 500;      // 0 or less: destroyed (0 is left out, as the game does)
  std::optional<std::uint64_t> destroyed_by;
  std::uint64_t credits = 0;
  std::uint64_t xp = 0;
  std::uint64_t damage_dealt = 0;
  std::uint64_t kills = 0;
};

struct RecordBattle {
  std::uint64_t arena_id = 0;
  std::int64_t started_at = 0;
  std::optional<std::uint32_t> winner_team;
  std::uint32_t finish_reason = 1;
  std::uint32_t bonus_type = 1;
  std::vector<RecordPlayer> players;
};

// The protobuf message: fields 2, 3, 4, 9, then 201 per member and 301 per vehicle.
std::string battle_results_message(const RecordBattle& battle);

// The pickle (arena id, message) as the game writes it (protocol 2, the message a
// Python 2 byte string).
std::string battle_results_dat(std::uint64_t arena_id, std::string_view message);
std::string battle_results_dat(const RecordBattle& battle);

struct MetaFields {
  std::uint64_t arena_id = 0;
  std::int64_t started_at = 0;
  std::uint64_t author_account_id = 0;
  std::string author_nickname;
  std::string map = "rift";
  std::string version = "11.17.0";
  double duration_s = 300.25;
  std::uint32_t tank_id = 0;
  std::uint32_t bonus_type = 1;
};

// meta.json with the numbers written as the game writes them (ids and the start as
// strings).
std::string replay_meta_json(const MetaFields& meta);

// A ZIP archive with data.wotreplay, meta.json and, when given, battle_results.dat.
std::string replay_archive(std::string_view recording, std::string_view meta_json,
                           std::optional<std::string_view> battle_results);

}  // namespace quillfen::test
