// The game's own end-of-battle record (battle_results.dat in a finished replay
// archive): a pickle of the pair (arena id, protobuf message). Only the fields whose
// meaning is shown (library/README.md, "The end-of-battle record") are read; every
// other field is skipped by its wire type.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "library/src/recording/result.h"

namespace quillfen::history {

// No record comes near this (the real ones hold 1 to 20 KiB).
inline constexpr std::size_t kMaxBattleResultsSize = 16U << 20;

// Field 201, once per member of the arena (players and, in a training room, those
// who only watched).
struct RecordMember {
  std::uint64_t account_id = 0;    // 1
  std::string nickname;            // 2.1
  std::uint64_t prebattle_id = 0;  // 2.2, 0 when absent
  std::uint32_t team = 0;          // 2.3
  std::string clan_tag;            // 2.5, "" when absent
};

// Field 301, once per vehicle in the battle. Absent numbers are 0, as the wire format
// leaves out zero values.
struct RecordVehicle {
  std::uint64_t vehicle_id = 0;  // 1
  // In the nested message 2:
  std::uint64_t account_id = 0;                 // 101
  std::uint32_t team = 0;                       // 102
  std::uint32_t tank_id = 0;                    // 103
  std::optional<std::int64_t> health_left;      // 1: at or below 0 when destroyed, or absent
  std::optional<std::uint64_t> destroyed_by;    // 25: the destroyer's vehicle id
  std::uint64_t credits = 0;                    // 2
  std::uint64_t xp = 0;                         // 3
  std::uint64_t damage_dealt = 0;               // 8
  std::uint64_t damage_received = 0;            // 11 (read to check field 8 by)
  std::uint64_t kills = 0;                      // 18

  bool survived() const noexcept { return health_left && *health_left > 0; }
};

// Field 302: the author's dealings with each vehicle he fired at or spotted.
struct AuthorTarget {
  std::uint64_t vehicle_id = 0;     // 1
  bool destroyed = false;           // by the author: the nested message has no field 2
  std::uint64_t damage = 0;         // 2.7
};

struct BattleResults {
  std::uint64_t arena_id = 0;                  // the pickle's first member
  std::optional<std::int64_t> started_at;      // 2: Unix seconds
  std::optional<std::uint32_t> winner_team;    // 3: absent in a draw
  std::optional<std::uint32_t> finish_reason;  // 4
  std::optional<std::uint32_t> bonus_type;     // 9: as meta.json's arenaBonusType
  std::optional<std::uint64_t> author_xp;      // 181, where the battle pays
  std::optional<std::uint64_t> author_credits; // 183, where the battle pays
  std::vector<RecordMember> members;
  std::vector<RecordVehicle> vehicles;
  // Absent in records of game versions 6.x and older.
  std::optional<std::vector<AuthorTarget>> author_targets;
};

// Reads one record that fills `data`. A pickle that is not exactly (integer that fits
// 64 bits, bytes), a malformed message, or a read field of the wrong wire type is a
// failure with the reason. Never throws.
recording::Result<BattleResults> parse_battle_results(std::span<const std::byte> data);

}  // namespace quillfen::history
