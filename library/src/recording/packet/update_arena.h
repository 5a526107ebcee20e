// The arena-update roster message carried by entity-method packets, decoded from its
// Protocol Buffers encoding. Absent proto3 scalars read as 0 or empty; fields marked
// optional in the message are std::optional here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "library/src/recording/result.h"

namespace quillfen::recording::packet {

struct GunMarks {
  std::int32_t type = 0;  // field 1

  bool operator==(const GunMarks&) const = default;
};

struct Player {
  std::optional<std::uint32_t> vehicle_id;                        // 1
  std::optional<std::vector<std::uint8_t>> serialized_veh_data;   // 2
  std::string nickname;                                           // 3
  std::uint32_t team_number = 0;                                  // 4
  std::uint32_t account_id = 0;                                   // 7
  std::optional<std::string> clan_tag;                            // 8
  std::optional<std::uint32_t> prebattle_id;                      // 10
  std::optional<std::uint32_t> platoon_number;                    // 11
  // Non-zero for a member of a training room who takes no part in the battle: the
  // game's end-of-battle record gives such an account no vehicle.
  std::optional<std::uint32_t> room_member_only;                  // 14
  std::vector<std::string> boosters;                              // 19, one per occurrence
  std::optional<GunMarks> gun_marks;                              // 25
  std::optional<std::uint32_t> gunmarkerlevel;                    // 26

  bool operator==(const Player&) const = default;
};

struct UpdateArena {
  // Field 1, the `Players` message; its field 1 is the repeated `Player`. Empty
  // optional: the update holds no player list.
  std::optional<std::vector<Player>> players;
};

// Standard wire rules: a later scalar replaces an earlier one, repeated fields append,
// strings must be valid UTF-8, a known field with the wrong wire type is an error, a
// field number of 0 is an error, unknown fields of every wire type are skipped (groups
// and the field numbers 19000 to 19999 included). Never throws.
Result<UpdateArena> decode_update_arena(std::span<const std::byte> message);

}  // namespace quillfen::recording::packet
