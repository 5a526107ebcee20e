// The pickled arguments of the BasePlayerCreate packet: the only two members the
// export reads, taken from either the dict form (keys as str or bytes) or the
// sequence form (tuple or list of at least ten members in their fixed order).
//
// The game adds, drops and reshapes members between versions (battle categories as
// pairs, a training room's eight members), so nothing but the shape of those two
// members can fail a decoding, and what was read survives a failure (see
// read_base_player_create_args).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "library/src/recording/result.h"

namespace quillfen::recording::packet {

struct BattleCategoryEntry {
  std::uint64_t account_id = 0;
  // Empty when the value is anything but an integer of 0 to 255: the game writes a
  // pair such as (13, 544600225) in some battles. Such an account counts as being in
  // another category.
  std::optional<std::uint8_t> category;

  bool operator==(const BattleCategoryEntry&) const = default;
};

struct BasePlayerCreateArgs {
  // playersBattleCategoriesIds, in the dict's pickled order; empty optional for None
  // or a missing key.
  std::optional<std::vector<BattleCategoryEntry>> players_battle_categories_ids;
  // accountDatabaseIds in their order; empty optional for None or a missing key.
  std::optional<std::vector<std::uint64_t>> account_database_ids;
};

// Decodes `pickle`, which must be exactly one pickle and nothing after it. Every
// other member is accepted whatever it holds, and members may be missing from the
// dict form. Fails on a pickle that does not decode, a root that is neither a dict
// nor a sequence of ten, or either member of a wrong shape: not a dict (list), an
// account id that is not an integer of 0 to 2^64-1. Never throws.
Result<BasePlayerCreateArgs> decode_base_player_create_args(std::span<const std::byte> pickle);

// The same decoding, keeping whatever it could read: `out` receives every valid entry
// of both members even when a problem is returned (an entry with a bad account id is
// left out, a member of a wrong shape stays empty, and a sequence of fewer than ten
// gives the members it holds). Returns the first problem, or nothing when the
// arguments decoded completely, exactly when decode_base_player_create_args succeeds.
// Never throws.
[[nodiscard]] std::optional<std::string> read_base_player_create_args(
    std::span<const std::byte> pickle, BasePlayerCreateArgs& out);

}  // namespace quillfen::recording::packet
