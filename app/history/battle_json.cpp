/*
 * Turns JSON text into a Battle or a FetchedBattle, or into a sentence saying why it cannot. Small
 * readers fetch one member each and give an empty value when it is missing or unusable, so the two
 * entry points decide which absences are fatal. Both share read_players, which fails the whole
 * text on one bad player. The players file is walked a second time for the statistics and the
 * author mark, relying on the players having kept the array's order.
 */
#include "app/history/battle_json.h"

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "app/minjson/parse.h"
#include "app/minjson/value.h"

namespace quillfen::battle_history {

namespace {

// Integers travel as JSON numbers, which minjson keeps as doubles: exact up to
// 2^53, far above every account, tank and count the game writes. A fraction, or a
// value beyond that, is not an integer of ours.
std::optional<std::int64_t> exact_integer(double x) {
  // Infinity equals its own floor, so finiteness needs its own test.
  if (!std::isfinite(x) || std::floor(x) != x) return std::nullopt;
  constexpr double limit = 9007199254740992.0;  // 2^53
  // Must come before the cast, which is undefined for a double outside the 64-bit range. 2^53
  // itself still passes.
  if (x > limit || x < -limit) return std::nullopt;
  return static_cast<std::int64_t>(x);
}

std::optional<std::int64_t> integer(const minjson::Value& object, std::string_view name) {
  const std::optional<double> x = object.find_number(name);
  return x ? exact_integer(*x) : std::nullopt;
}

std::optional<int> small_integer(const minjson::Value& object, std::string_view name) {
  const std::optional<std::int64_t> x = integer(object, name);
  // Out of range counts as unknown and is not wrapped: 3000000000 gives no value.
  if (!x || *x < std::numeric_limits<int>::min() || *x > std::numeric_limits<int>::max()) {
    return std::nullopt;
  }
  return static_cast<int>(*x);
}

std::optional<double> real(const minjson::Value& object, std::string_view name) {
  const std::optional<double> x = object.find_number(name);
  if (!x || !std::isfinite(*x)) return std::nullopt;
  return x;
}

std::string text(const minjson::Value& object, std::string_view name) {
  const std::string* s = object.find_string(name);
  // A missing member and an empty string look the same to the caller.
  return s ? *s : std::string();
}

// The players of either shape: the reader's `team`, the players file's
// `team_number`. A player needs an account id.
std::optional<std::string> read_players(const minjson::Array& array,
                                        std::vector<BattlePlayer>& out) {
  out.reserve(array.size());
  for (const minjson::Value& item : array) {
    // A returned string is the reason for failure; an empty optional means success. On failure
    // `out` keeps the players read so far, so callers must drop it.
    if (!item.is_object()) return "a player is not an object";
    BattlePlayer p;
    const std::optional<std::int64_t> account = integer(item, "account_id");
    if (!account || *account <= 0) return "a player has no account id";
    p.account_id = *account;
    p.nickname = text(item, "nickname");
    p.clan_tag = text(item, "clan_tag");
    std::optional<int> team = small_integer(item, "team");
    // Also tried when `team` is present but not a usable integer. With neither, the team is 0.
    if (!team) team = small_integer(item, "team_number");
    p.team = team.value_or(0);
    p.tank_id = integer(item, "tank_id");
    if (const minjson::Array* mates = item.find_array("platoon_mate_ids")) {
      for (const minjson::Value& mate : *mates) {
        // Unlike a bad account id, a bad platoon mate is skipped and the player kept.
        if (!mate.is_number()) continue;
        if (const std::optional<std::int64_t> id = exact_integer(mate.as_number()); id && *id > 0) {
          p.platoon_mate_ids.push_back(*id);
        }
      }
    }
    // Each array item adds exactly one player or ends the read, so player i comes from item i;
    // fetched_from_players_file depends on this.
    out.push_back(std::move(p));
  }
  return std::nullopt;
}

Result result_of(const minjson::Value& object) {
  const std::string* r = object.find_string("result");
  if (!r) return Result::unknown;
  if (*r == "win") return Result::win;
  if (*r == "loss") return Result::loss;
  if (*r == "draw") return Result::draw;
  // An unfamiliar word is treated like a missing result and does not reject the battle.
  return Result::unknown;
}

}  // namespace

BattleOrFailure battle_from_json(std::string_view json) {
  const std::optional<minjson::Value> parsed = minjson::parse(json);
  if (!parsed || !parsed->is_object()) return std::string("the battle is not a JSON object");
  const minjson::Value& o = *parsed;
  Battle b;
  const std::string* arena = o.find_string("arena_id");
  // Digits only, and kept as text: a number above 2^53 would lose digits as a double.
  if (!arena || arena->empty() || arena->find_first_not_of("0123456789") != std::string::npos) {
    return std::string("the battle has no arena id");
  }
  b.arena_id = *arena;
  const std::optional<std::int64_t> started = integer(o, "started_at");
  if (!started) return std::string("the battle has no start time");
  b.started_at = *started;
  const std::optional<std::int64_t> author = integer(o, "author_account_id");
  if (!author) return std::string("the battle has no author");
  b.author_account_id = *author;
  b.duration_s = real(o, "duration_s");
  b.map = text(o, "map");
  b.mode = small_integer(o, "mode");
  b.game_version = text(o, "game_version");
  b.author_nickname = text(o, "author_nickname");
  b.tank_id = integer(o, "tank_id");
  b.result = result_of(o);
  b.finish_reason = small_integer(o, "finish_reason");
  b.author.damage_dealt = integer(o, "damage_dealt");
  b.author.kills = integer(o, "kills");
  b.author.spotted = integer(o, "spotted");
  b.author.damage_blocked = integer(o, "damage_blocked");
  b.author.damage_received = integer(o, "damage_received");
  b.author.xp = integer(o, "xp");
  b.author.credits = integer(o, "credits");
  b.author.survived = o.find_bool("survived");
  if (const minjson::Array* players = o.find_array("players")) {
    // A missing list leaves the battle without players, but one invalid player rejects the battle.
    if (std::optional<std::string> bad = read_players(*players, b.players)) return *bad;
  }
  return b;
}

FetchedOrFailure fetched_from_players_file(std::string_view json, std::int64_t fetched_at) {
  const std::optional<minjson::Value> parsed = minjson::parse(json);
  if (!parsed || !parsed->is_array()) return std::string("the players file is not a JSON array");
  FetchedBattle f;
  f.fetched_at = fetched_at;
  if (std::optional<std::string> bad = read_players(parsed->as_array(), f.players)) return *bad;
  if (f.players.empty()) return std::string("the players file lists no players");
  for (std::size_t i = 0; i < f.players.size(); ++i) {
    // Same index as in f.players, which read_players filled one for one.
    const minjson::Value& item = parsed->as_array()[i];
    // If several players are marked, the last one wins.
    if (item.find_bool("is_author").value_or(false)) f.author_account_id = f.players[i].account_id;
    FetchedStatistics s;
    s.account_id = f.players[i].account_id;
    s.battles = integer(item, "battles");
    s.win_rate = real(item, "win_rate");
    s.avg_damage = real(item, "avg_damage");
    s.tank_battles = integer(item, "tank_battles");
    s.tank_win_rate = real(item, "tank_win_rate");
    // Tests presence, not size: a count of 0 is stored, while a player with rates but neither
    // count gets no statistics entry.
    if (s.battles || s.tank_battles) f.statistics.push_back(s);
  }
  // 0 can stand for "no author" because read_players accepts only positive account ids.
  if (f.author_account_id == 0) return std::string("the players file marks no author");
  return f;
}

}  // namespace quillfen::battle_history
