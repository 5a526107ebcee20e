// The pickled arguments of the BasePlayerCreate packet: the only two members the
// export reads, taken from either the dict form (keys as str or bytes) or the
// sequence form (tuple or list of at least ten members in their fixed order).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "library/src/models/data/result.h"

namespace quillfen::data::packet {

struct BattleCategoryEntry {
  std::uint64_t account_id = 0;
  std::uint8_t category = 0;

  bool operator==(const BattleCategoryEntry&) const = default;
};

struct BasePlayerCreateArgs {
  // playersBattleCategoriesIds, in the dict's pickled order; empty optional for None
  // or a missing key.
  std::optional<std::vector<BattleCategoryEntry>> players_battle_categories_ids;
  // accountDatabaseIds in their order; empty optional for None or a missing key.
  std::optional<std::vector<std::uint64_t>> account_database_ids;
};

// Decodes `pickle`, which must be exactly one pickle and nothing after it. The other
// eight members are accepted whatever they hold; they are never used. Never throws.
Result<BasePlayerCreateArgs> decode_base_player_create_args(std::span<const std::byte> pickle);

}  // namespace quillfen::data::packet
