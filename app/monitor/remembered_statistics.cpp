#include "app/monitor/remembered_statistics.h"

#include <limits>

namespace quillfen::monitor {

std::optional<overlay::RememberedStatistics> remembered_of(const overlay::OverlayPlayer& player,
                                                           std::int64_t fetched_at) {
  if (player.statistics_failed || !player.battles) return std::nullopt;
  return overlay::RememberedStatistics{player.battles, player.win_rate, player.avg_damage,
                                       fetched_at};
}

RecalledStatistics recalled_of(const std::vector<battle_history::StoredStatistics>& stored) {
  RecalledStatistics out;
  for (const battle_history::StoredStatistics& s : stored) {
    const std::int64_t id = s.statistics.account_id;
    if (id <= 0 || id > std::numeric_limits<std::uint32_t>::max() || !s.statistics.battles ||
        *s.statistics.battles < 0 ||
        *s.statistics.battles > std::numeric_limits<std::uint32_t>::max()) {
      continue;
    }
    overlay::RememberedStatistics r;
    r.battles = static_cast<std::uint32_t>(*s.statistics.battles);
    if (s.statistics.win_rate) r.win_rate = static_cast<float>(*s.statistics.win_rate);
    if (s.statistics.avg_damage) r.avg_damage = static_cast<float>(*s.statistics.avg_damage);
    r.fetched_at = s.fetched_at;
    out.emplace_back(static_cast<std::uint32_t>(id), r);
  }
  return out;
}

void RecentStatistics::remember(const std::vector<overlay::OverlayPlayer>& players,
                                std::int64_t fetched_at) {
  std::erase_if(by_account_, [&](const auto& entry) {
    return entry.second.fetched_at < fetched_at - kFreshSeconds;
  });
  for (const overlay::OverlayPlayer& p : players) {
    if (auto r = remembered_of(p, fetched_at)) keep(p.account_id, *r);
  }
}

void RecentStatistics::remember(const RecalledStatistics& recalled) {
  for (const auto& [account, statistics] : recalled) keep(account, statistics);
}

std::optional<overlay::RememberedStatistics> RecentStatistics::find(std::uint32_t account_id,
                                                                    std::int64_t now) const {
  const auto it = by_account_.find(account_id);
  if (it == by_account_.end() || it->second.fetched_at < now - kFreshSeconds) return std::nullopt;
  return it->second;
}

void RecentStatistics::keep(std::uint32_t account_id,
                            const overlay::RememberedStatistics& statistics) {
  auto [it, added] = by_account_.try_emplace(account_id, statistics);
  if (!added && it->second.fetched_at <= statistics.fetched_at) it->second = statistics;
}

}  // namespace quillfen::monitor
