/*
 * Turns untrusted JSON text into player records in one pass. The parsed root must be an array;
 * each object in it goes through read_player, whose member helpers turn a missing or wrongly typed
 * member into an empty optional and saturate numbers. The caller's predicate can refuse the whole
 * result as soon as a blocked author is met. No state outlives a call.
 */
#include "app/overlay/players_file.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <string>

#include "app/minjson/minjson.h"

namespace quillfen::overlay {

namespace {

// Truncates toward zero and saturates at the type's bounds: the file comes from
// outside and a cast of an out-of-range double would be undefined.
template <typename Int>
Int truncate_to(double x) {
  // NaN compares false with both bounds, so without this line it would reach the cast.
  if (std::isnan(x)) return 0;
  const double t = std::trunc(x);
  // Only values strictly between the bounds reach the cast. For uint32, -0.9 truncates to -0 and
  // returns here as 0, as does -3.
  if (t <= static_cast<double>(std::numeric_limits<Int>::min())) {
    return std::numeric_limits<Int>::min();
  }
  if (t >= static_cast<double>(std::numeric_limits<Int>::max())) {
    return std::numeric_limits<Int>::max();
  }
  return static_cast<Int>(t);
}

// Narrowing a double outside float's range is undefined, so 1e61 becomes the largest finite float
// rather than infinity. NaN fails both tests and passes through.
float to_float(double x) {
  constexpr double kMax = std::numeric_limits<float>::max();
  if (x > kMax) return std::numeric_limits<float>::max();
  if (x < -kMax) return std::numeric_limits<float>::lowest();
  return static_cast<float>(x);
}

template <typename Int>
std::optional<Int> int_member(const minjson::Value& object, std::string_view name) {
  if (auto x = object.find_number(name)) return truncate_to<Int>(*x);
  return std::nullopt;
}

std::optional<float> float_member(const minjson::Value& object, std::string_view name) {
  if (auto x = object.find_number(name)) return to_float(*x);
  return std::nullopt;
}

std::optional<std::string> string_member(const minjson::Value& object, std::string_view name) {
  if (const std::string* s = object.find_string(name)) return *s;
  return std::nullopt;
}

OverlayPlayer read_player(const minjson::Value& object) {
  OverlayPlayer p;
  p.account_id = int_member<std::uint32_t>(object, "account_id").value_or(0);
  // A numeric nickname is accepted too, as its truncated uint32 text: 12345.9 gives "12345". Any
  // other type leaves the field at its default.
  if (const minjson::Value* nick = object.find("nickname")) {
    if (nick->is_string()) {
      p.nickname = nick->as_string();
    } else if (nick->is_number()) {
      p.nickname = std::to_string(truncate_to<std::uint32_t>(nick->as_number()));
    }
  }
  p.clan_tag = string_member(object, "clan_tag");
  p.team_number = int_member<std::int32_t>(object, "team_number");
  p.battles = int_member<std::uint32_t>(object, "battles");
  p.win_rate = float_member(object, "win_rate");
  p.avg_damage = float_member(object, "avg_damage");
  p.tank_id = int_member<std::uint32_t>(object, "tank_id");
  p.tank_level = int_member<std::int32_t>(object, "tank_level");
  p.tank_short = string_member(object, "tank_short");
  p.tank_class = string_member(object, "tank_class");
  p.is_author = object.find_bool("is_author").value_or(false);
  p.platoon_id = int_member<std::int32_t>(object, "platoon_id");
  if (const minjson::Array* mates = object.find_array("platoon_mate_ids")) {
    for (const minjson::Value& mate : *mates) {
      // Bad entries drop out singly, so the list can be shorter than the file's.
      if (mate.is_number()) p.platoon_mate_ids.push_back(truncate_to<std::int32_t>(mate.as_number()));
    }
  }
  p.gunmarks = int_member<std::int32_t>(object, "gunmarks");
  p.is_test_tank = object.find_bool("is_test_tank").value_or(false);
  p.is_tester = object.find_bool("is_tester").value_or(false);
  p.statistics_failed = object.find_bool("statistics_failed").value_or(false);
  p.tank_battles = int_member<std::uint32_t>(object, "tank_battles");
  p.tank_win_rate = float_member(object, "tank_win_rate");
  return p;
}

}  // namespace

PlayersParse parse_players_text(std::string_view text, const BlockedAuthor& is_blocked) {
  PlayersParse result;
  std::optional<minjson::Value> root = minjson::parse(text);
  if (!root || !root->is_array()) return result;
  for (const minjson::Value& element : root->as_array()) {
    if (!element.is_object()) continue;
    OverlayPlayer player = read_player(element);
    // An id of 0 also stands for a missing one, so it is never put to the predicate. Testing
    // is_blocked first lets callers pass an empty function, which would throw if called.
    if (player.is_author && player.account_id != 0 && is_blocked &&
        is_blocked(player.account_id)) {
      // Players ahead of the author are already in the list and must go too.
      result.players.clear();
      return result;
    }
    result.players.push_back(std::move(player));
  }
  // Set only after the whole array has passed, so both early returns report failure. An empty
  // array succeeds with no players.
  result.ok = true;
  return result;
}

}  // namespace quillfen::overlay
