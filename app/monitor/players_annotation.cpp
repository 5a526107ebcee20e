/*
 * Both functions parse the whole text and work on the resulting tree, with no file access of their
 * own. Text that does not parse, or whose root is no array, gives false or nothing.
 */
#include "app/monitor/players_annotation.h"

#include "app/minjson/minjson.h"
#include "app/monitor/recording_author.h"

namespace quillfen::monitor {

bool players_have_statistics(std::string_view players_json) {
  const std::optional<minjson::Value> root = minjson::parse(players_json);
  if (!root || !root->is_array()) return false;
  for (const minjson::Value& player : root->as_array()) {
    for (std::string_view member : {"battles", "win_rate", "avg_damage"}) {
      // Presence counts, not size: a player with 0 battles is enough.
      if (player.find_number(member)) return true;
    }
  }
  return false;
}

std::optional<std::string> mark_author(std::string_view players_json, std::string_view author) {
  std::optional<minjson::Value> root = minjson::parse(players_json);
  if (!root || !root->is_array()) return std::nullopt;
  minjson::Array& players = root->as_array();
  for (const minjson::Value& player : players) {
    // Checked for all players before any matching, so a mark further down also stops the change. A
    // missing or false member is no mark.
    if (player.find_bool("is_author") == true) return std::nullopt;
  }
  const std::string wanted = normalize_nick(author);
  for (minjson::Value& player : players) {
    const std::string* nick = player.find_string("nickname");
    if (nick == nullptr || normalize_nick(*nick) != wanted) continue;
    player.set("is_author", true);
    std::string out;
    minjson::dump_document(*root, out);
    return out;
  }
  return std::nullopt;
}

}  // namespace quillfen::monitor
