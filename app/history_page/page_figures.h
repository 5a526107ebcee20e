// What the history page shows, worked out in one pass over the author's battles:
// the session, the last 30 days, a day-by-day series for the charts, the results by
// tank and by map, and the latest battles.
#pragma once

#include "app/history/author_battles.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace quillfen::history_page {

// Battles, and the wins and damage of those that say.
struct Tally {
  int battles = 0;
  int with_result = 0;  // wins, losses and draws; a battle without a record has none
  int wins = 0;
  int with_damage = 0;
  std::int64_t damage = 0;

  void add(const battle_history::AuthorBattle& b);
  // Wins among the battles with a result, in per cent; none without such a battle.
  std::optional<double> win_rate() const;
  std::optional<double> average_damage() const;
};

struct DayTally {
  std::int64_t day = 0;  // local days since 1970-01-01
  Tally tally;
};

template <typename Key>
struct Grouped {
  Key key;
  Tally tally;
};

struct PageFigures {
  Tally session, last_30_days, all;
  // The latest days the author played, oldest first; at most kChartDays.
  std::vector<DayTally> days;
  // Most battles first; a battle whose tank is unknown counts under none.
  std::vector<Grouped<std::optional<std::int64_t>>> by_tank;
  std::vector<Grouped<std::string>> by_map;
  // Indexes into the battles handed in, newest first; at most kLatestBattles.
  std::vector<std::size_t> latest;
};

inline constexpr std::size_t kChartDays = 60;
inline constexpr std::size_t kLatestBattles = 100;

struct FigureTimes {
  std::int64_t now = 0;           // Unix seconds
  std::int64_t utc_offset_s = 0;  // local time minus UTC, for the days
};

// `battles` in start order, as the store gives them.
PageFigures page_figures(std::span<const battle_history::AuthorBattle> battles, const FigureTimes& times);

}  // namespace quillfen::history_page
