// One player of the players file as the overlay keeps it. Optional fields are
// absent when the file lacks the key or holds a value of another JSON type.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quillfen::overlay {

// A player's numbers as fetched in an earlier battle, with the time they were
// fetched (Unix seconds): shown, dimmed and with their age, while this battle's own
// are on the way or failed.
struct RememberedStatistics {
  std::optional<std::uint32_t> battles;
  std::optional<float> win_rate;  // percent
  std::optional<float> avg_damage;
  std::int64_t fetched_at = 0;
  friend bool operator==(const RememberedStatistics&, const RememberedStatistics&) = default;
};

struct OverlayPlayer {
  std::uint32_t account_id = 0;
  std::string nickname;  // UTF-8
  std::optional<std::string> clan_tag;
  std::optional<std::int32_t> team_number;
  std::optional<std::uint32_t> battles;
  std::optional<float> win_rate;  // percent
  std::optional<float> avg_damage;
  // Kept for tanks the tank list does not know: their cell shows the id.
  std::optional<std::uint32_t> tank_id;
  std::optional<std::int32_t> tank_level;
  std::optional<std::string> tank_short;
  std::optional<std::string> tank_class;
  bool is_author = false;
  std::optional<std::int32_t> platoon_id;
  std::vector<std::int32_t> platoon_mate_ids;
  std::optional<std::int32_t> gunmarks;
  bool is_test_tank = false;
  bool is_tester = false;
  // No statistics will come (the API knew no such account): the nickname is red.
  bool statistics_failed = false;
  // In the tank of this battle; only in files exported with tank statistics.
  std::optional<std::uint32_t> tank_battles;
  std::optional<float> tank_win_rate;
  // Set by the session, never read from the file: this player's numbers from an
  // earlier fetch, for a table whose own numbers are missing.
  std::optional<RememberedStatistics> remembered;

  bool in_platoon() const { return platoon_id.has_value() && !platoon_mate_ids.empty(); }
  bool has_gunmarks() const { return gunmarks.has_value() && *gunmarks != 0; }
};

}  // namespace quillfen::overlay
