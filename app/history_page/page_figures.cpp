/*
 * Adds each battle to the tallies it belongs to, then trims and sorts what the page shows. One
 * loop feeds the totals, the day series and the groups by tank and by map, all through Tally::add.
 * The battles must come in start order, since both the days and the latest list take their order
 * from the input.
 */
#include "app/history_page/page_figures.h"

#include <algorithm>
#include <map>
#include <unordered_map>

#include "app/history_page/html_text.h"

namespace quillfen::history_page {

using battle_history::AuthorBattle;
using battle_history::Result;

void Tally::add(const AuthorBattle& b) {
  ++battles;
  if (b.result != Result::unknown) {
    ++with_result;
    wins += b.result == Result::win;
  }
  if (b.damage_dealt) {
    ++with_damage;
    damage += *b.damage_dealt;
  }
}

std::optional<double> Tally::win_rate() const {
  // No value, rather than 0 per cent, lets the page tell a lack of results from a run of losses.
  if (with_result == 0) return std::nullopt;
  return 100.0 * wins / with_result;
}

std::optional<double> Tally::average_damage() const {
  if (with_damage == 0) return std::nullopt;
  return static_cast<double>(damage) / with_damage;
}

namespace {

// The order of an unordered map is unspecified, so the result has to depend on the sort alone; the
// keys are unique, which leaves no ties.
template <typename Key, typename Map>
std::vector<Grouped<Key>> most_battles_first(const Map& groups) {
  std::vector<Grouped<Key>> out;
  out.reserve(groups.size());
  for (const auto& [key, tally] : groups) out.push_back({key, tally});
  // Ties by key, so that the page does not change between two writes of one history.
  std::stable_sort(out.begin(), out.end(), [](const Grouped<Key>& a, const Grouped<Key>& b) {
    if (a.tally.battles != b.tally.battles) return a.tally.battles > b.tally.battles;
    return a.key < b.key;
  });
  return out;
}

}  // namespace

PageFigures page_figures(std::span<const AuthorBattle> battles, const FigureTimes& times) {
  PageFigures f;
  const std::int64_t month_ago = times.now - 30 * 86400;
  std::unordered_map<std::int64_t, Tally> tanks;
  std::optional<Tally> unknown_tank;
  std::unordered_map<std::string, Tally> maps;
  for (const AuthorBattle& b : battles) {
    f.all.add(b);
    if (b.in_session) f.session.add(b);
    if (b.started_at >= month_ago) f.last_30_days.add(b);
    const std::int64_t day = local_day(b.started_at + times.utc_offset_s);
    // Compares with the last day only, so battles out of start order would split a day into
    // several entries.
    if (f.days.empty() || f.days.back().day != day) f.days.push_back({day, {}});
    f.days.back().tally.add(b);
    if (b.tank_id) {
      tanks[*b.tank_id].add(b);
    } else {
      if (!unknown_tank) unknown_tank.emplace();
      unknown_tank->add(b);
    }
    maps[b.map].add(b);
  }
  // Trimmed after the loop, from the front, where the oldest days are.
  if (f.days.size() > kChartDays) f.days.erase(f.days.begin(), f.days.end() - kChartDays);

  std::map<std::optional<std::int64_t>, Tally> tank_groups(tanks.begin(), tanks.end());
  // An empty optional sorts before any tank id, so on equal counts the unknown tank comes first.
  if (unknown_tank) tank_groups.emplace(std::nullopt, *unknown_tank);
  f.by_tank = most_battles_first<std::optional<std::int64_t>>(tank_groups);
  f.by_map = most_battles_first<std::string>(maps);

  const std::size_t latest = std::min(battles.size(), kLatestBattles);
  f.latest.reserve(latest);
  // With 250 battles this gives 249 down to 150.
  for (std::size_t i = 0; i < latest; ++i) f.latest.push_back(battles.size() - 1 - i);
  return f;
}

}  // namespace quillfen::history_page
