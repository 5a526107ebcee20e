/*
 * Parses the text and stops at the first numeric statistic; text that does not parse, or whose
 * root is not an array, counts as having none.
 */
#include "app/monitor/players_statistics.h"

#include "app/minjson/minjson.h"

namespace quillfen::monitor {

bool players_have_statistics(std::string_view players_json) {
  const std::optional<minjson::Value> root = minjson::parse(players_json);
  if (!root || !root->is_array()) return false;
  for (const minjson::Value& player : root->as_array()) {
    for (std::string_view member : {"battles", "win_rate", "avg_damage"}) {
      if (player.find_number(member)) return true;
    }
  }
  return false;
}

}  // namespace quillfen::monitor
