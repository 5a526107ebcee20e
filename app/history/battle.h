// One battle as the history keeps it: what a replay archive tells, or what a fetch
// saw (roster and statistics) before the archive, if any, arrives.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quillfen::battle_history {

struct BattlePlayer {
  std::int64_t account_id = 0;
  std::string nickname;
  std::string clan_tag;
  int team = 0;
  std::optional<std::int64_t> tank_id;
  std::vector<std::int64_t> platoon_mate_ids;
};

// The author's own results; each one unknown when the record does not carry it.
struct AuthorResults {
  std::optional<std::int64_t> damage_dealt;
  std::optional<std::int64_t> kills;
  std::optional<std::int64_t> spotted;
  std::optional<std::int64_t> damage_blocked;
  std::optional<std::int64_t> damage_received;
  std::optional<std::int64_t> xp;
  std::optional<std::int64_t> credits;
  std::optional<bool> survived;
};

enum class Result { unknown, win, loss, draw };

struct Battle {
  // Decimal text: the ids pass 2^53. Empty for a fetched battle whose archive has not
  // been seen.
  std::string arena_id;
  std::int64_t started_at = 0;  // Unix seconds
  std::optional<double> duration_s;
  std::string map;
  std::optional<int> mode;  // the arena bonus type
  std::string game_version;
  std::int64_t author_account_id = 0;
  std::string author_nickname;
  std::optional<std::int64_t> tank_id;
  Result result = Result::unknown;
  std::optional<int> finish_reason;
  AuthorResults author;
  std::vector<BattlePlayer> players;

  // The author's team among the players; 0 when the author is not among them.
  int author_team() const {
    for (const BattlePlayer& p : players) {
      if (p.account_id == author_account_id) return p.team;
    }
    return 0;
  }
};

// The statistics the program fetched for one player of a battle.
struct FetchedStatistics {
  std::int64_t account_id = 0;
  std::optional<std::int64_t> battles;
  std::optional<double> win_rate;
  std::optional<double> avg_damage;
  std::optional<std::int64_t> tank_battles;
  std::optional<double> tank_win_rate;
};

// A battle the program fetched: its roster and each player's statistics, read from
// the players file, with the time they were fetched.
struct FetchedBattle {
  std::int64_t fetched_at = 0;  // Unix seconds
  std::int64_t author_account_id = 0;
  std::vector<BattlePlayer> players;
  std::vector<FetchedStatistics> statistics;
};

}  // namespace quillfen::battle_history
