// Numbers fetched in earlier battles, for a table whose own are on the way or
// failed. The last hour's are kept in memory (RecentStatistics), so that a roster
// is painted with them at once and never waits for the history's database; older
// ones are asked of the history when a fetch fails.
#pragma once

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "app/history/history_store.h"
#include "app/overlay/overlay_player.h"

namespace quillfen::monitor {

// What the history remembers, by account.
using RecalledStatistics = std::vector<std::pair<std::uint32_t, overlay::RememberedStatistics>>;

// A player's own numbers as a later battle remembers them; nothing for a player
// without any (the roster alone, or an account the API did not know).
std::optional<overlay::RememberedStatistics> remembered_of(const overlay::OverlayPlayer& player,
                                                           std::int64_t fetched_at);
// The history's rows as the overlay remembers them; accounts beyond the overlay's
// 32-bit ids are left out.
RecalledStatistics recalled_of(const std::vector<battle_history::StoredStatistics>& stored);

class RecentStatistics {
 public:
  // Numbers this old or younger count as the player's current ones.
  static constexpr std::int64_t kFreshSeconds = 60 * 60;

  // The players of a players file kept at `fetched_at`; anything older than an
  // hour by then is forgotten.
  void remember(const std::vector<overlay::OverlayPlayer>& players, std::int64_t fetched_at);
  // The history's rows; a newer entry of the same account stays.
  void remember(const RecalledStatistics& recalled);
  // The account's numbers fetched within the hour before `now`.
  std::optional<overlay::RememberedStatistics> find(std::uint32_t account_id,
                                                    std::int64_t now) const;

 private:
  void keep(std::uint32_t account_id, const overlay::RememberedStatistics& statistics);
  std::unordered_map<std::uint32_t, overlay::RememberedStatistics> by_account_;
};

}  // namespace quillfen::monitor
