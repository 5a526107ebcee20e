/*
 * Writes a Battle as JSON by appending to a single string, which fixes the order of the members.
 * The caller writes each key and comma, and the helpers append only the value, so a helper must
 * always write something or the JSON breaks. Free text goes through append_json_string, which also
 * supplies the quotes.
 */
#include <cmath>
#include <string>

#include "common/json_string.h"
#include "library/src/history/battle.h"

namespace quillfen::history {
namespace {

using json::append_json_string;

template <typename T>
void number_or_null(std::string& out, const std::optional<T>& v) {
  out += v ? std::to_string(*v) : "null";
}

// Keeps unknown apart from empty: an absent value is null, a present empty one is an empty JSON
// string.
void text_or_null(std::string& out, const std::optional<std::string>& v) {
  if (v) {
    append_json_string(out, *v);
  } else {
    out += "null";
  }
}

const char* outcome_name(Outcome o) {
  switch (o) {
    case Outcome::win: return "win";
    case Outcome::loss: return "loss";
    case Outcome::draw: return "draw";
  }
  // Reached only by a value outside the enumerators; the switch has no default, so compilers can
  // warn when a new outcome is not handled.
  return "draw";
}

void append_player(std::string& out, const BattlePlayer& p) {
  out += "{\"account_id\":" + std::to_string(p.account_id) + ",\"nickname\":";
  append_json_string(out, p.nickname);
  out += ",\"clan_tag\":";
  append_json_string(out, p.clan_tag);
  out += ",\"team\":";
  number_or_null(out, p.team);
  out += ",\"tank_id\":";
  number_or_null(out, p.tank_id);
  out += ",\"platoon_mate_ids\":[";
  for (std::size_t i = 0; i < p.platoon_mate_ids.size(); ++i) {
    // The comma goes before every element but the first, so an empty list gives [].
    if (i > 0) out += ',';
    out += std::to_string(p.platoon_mate_ids[i]);
  }
  out += "]}";
}

}  // namespace

std::string battle_json(const Battle& b) {
  // Quoted because arena ids can exceed 2^53, beyond which readers that hold numbers as doubles
  // would round them.
  std::string out = "{\"arena_id\":\"" + std::to_string(b.arena_id) + "\"";
  out += ",\"started_at\":" + std::to_string(b.started_at);
  out += ",\"duration_s\":";
  // Rounds to the nearest second, halves away from zero: 302.68161 becomes 303.
  out += b.duration_s ? std::to_string(std::llround(*b.duration_s)) : "null";
  out += ",\"map\":";
  text_or_null(out, b.map);
  out += ",\"mode\":";
  number_or_null(out, b.mode);
  out += ",\"game_version\":";
  text_or_null(out, b.game_version);
  out += ",\"author_account_id\":" + std::to_string(b.author_account_id);
  out += ",\"author_nickname\":";
  append_json_string(out, b.author_nickname);
  out += ",\"tank_id\":";
  number_or_null(out, b.tank_id);
  out += ",\"result\":";
  // The std::string is needed because two character pointers cannot be joined with +.
  out += b.result ? std::string("\"") + outcome_name(*b.result) + "\"" : "null";
  out += ",\"finish_reason\":";
  number_or_null(out, b.finish_reason);
  // The five values that follow come from one optional, so they are either all known or all null.
  const auto& a = b.author;
  out += ",\"damage_dealt\":" + (a ? std::to_string(a->damage_dealt) : "null");
  out += ",\"kills\":" + (a ? std::to_string(a->kills) : "null");
  out += ",\"xp\":" + (a ? std::to_string(a->xp) : "null");
  out += ",\"credits\":" + (a ? std::to_string(a->credits) : "null");
  out += ",\"survived\":";
  out += a ? (a->survived ? "true" : "false") : "null";
  out += ",\"players\":[";
  for (std::size_t i = 0; i < b.players.size(); ++i) {
    if (i > 0) out += ',';
    append_player(out, b.players[i]);
  }
  out += "]}";
  return out;
}

}  // namespace quillfen::history
