// meta.json of a finished replay archive: the game's short description of the
// battle and its author, e.g.
//   {"version":"11.17.0","dbid":"572628893","playerName":"_MadKapa",
//    "battleStartTime":"1773051624","mapName":"mountain","arenaUniqueId":"17389...",
//    "battleDuration":433.50989,"vehicleCompDescriptor":16897,"arenaBonusType":1, ...}
// Numbers come as JSON numbers or as decimal strings, depending on the member.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "library/src/recording/result.h"

namespace quillfen::history {

// The real ones hold some 300 bytes.
inline constexpr std::size_t kMaxReplayMetaSize = 64U << 10;

struct ReplayMeta {
  std::uint64_t arena_id = 0;                  // arenaUniqueId
  std::int64_t started_at = 0;                 // battleStartTime, Unix seconds
  std::uint64_t author_account_id = 0;         // dbid
  std::string author_nickname;                 // playerName
  std::optional<std::string> game_version;     // version
  std::optional<std::string> map;              // mapName
  std::optional<double> duration_s;            // battleDuration
  std::optional<std::uint32_t> tank_id;        // vehicleCompDescriptor
  std::optional<std::uint32_t> bonus_type;     // arenaBonusType
};

// arenaUniqueId, battleStartTime, dbid and playerName must be there (a number, or a
// string of decimal digits, for the numbers); the other members are read when they
// have the right type. Anything that is not a JSON object, or is larger than
// kMaxReplayMetaSize, is a failure with the reason. Never throws.
recording::Result<ReplayMeta> parse_replay_meta(std::string_view text);

}  // namespace quillfen::history
