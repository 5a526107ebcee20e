/*
 * Turns the text of meta.json into a ReplayMeta or a failure with its reason. The two helpers give
 * nothing for a member that is absent, of the wrong type or out of range, and parse_replay_meta
 * decides what that means: a failure for the four required members, an unset field for the others.
 */
#include "library/src/history/replay_meta.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <limits>
#include <new>

namespace quillfen::history {
namespace {

using nlohmann::json;
using recording::fail;

// A whole number of `T`'s range, written as a JSON integer or as a decimal string.
template <typename T>
std::optional<T> whole_number(const json& object, const char* key) {
  const auto it = object.find(key);
  if (it == object.end()) return std::nullopt;
  if (it->is_number_unsigned()) {
    const auto v = it->get<std::uint64_t>();
    // Checked before the cast, which would otherwise wrap: 4294967296 read as a 32-bit value would
    // become 0.
    if (v > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) return std::nullopt;
    return static_cast<T>(v);
  }
  if (it->is_number_integer()) {  // a negative one: unsigned ones were taken above
    const auto v = it->get<std::int64_t>();
    // For an unsigned `T` this branch is compiled out, so a negative number gives nothing instead
    // of a huge positive value.
    if constexpr (std::numeric_limits<T>::is_signed) {
      if (v >= static_cast<std::int64_t>(std::numeric_limits<T>::min())) return static_cast<T>(v);
    }
    return std::nullopt;
  }
  if (it->is_string()) {
    const std::string& s = it->get_ref<const std::string&>();
    T v{};
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // from_chars stops at the first character that doesn't fit, so the end must be checked as
    // well: "12ab" parses as 12 but is refused. Blanks or a plus sign in front and values outside
    // `T` are refused too.
    if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return std::nullopt;
    return v;
  }
  return std::nullopt;
}

std::optional<std::string> text(const json& object, const char* key) {
  const auto it = object.find(key);
  if (it == object.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

}  // namespace

recording::Result<ReplayMeta> parse_replay_meta(std::string_view input) {
  // Comes before parsing, so an oversized input costs no memory for a document tree.
  if (input.size() > kMaxReplayMetaSize) return fail("meta.json is too large");
  try {
    // The final false makes a syntax error yield a discarded value instead of an exception, hence
    // the check that follows.
    const json doc = json::parse(input.begin(), input.end(), nullptr, false);
    if (doc.is_discarded()) return fail("meta.json is not JSON");
    if (!doc.is_object()) return fail("meta.json is not a JSON object");
    ReplayMeta m;
    const auto arena = whole_number<std::uint64_t>(doc, "arenaUniqueId");
    const auto start = whole_number<std::int64_t>(doc, "battleStartTime");
    const auto account = whole_number<std::uint64_t>(doc, "dbid");
    auto nickname = text(doc, "playerName");
    if (!arena) return fail("meta.json has no arenaUniqueId");
    if (!start) return fail("meta.json has no battleStartTime");
    if (!account) return fail("meta.json has no dbid");
    if (!nickname) return fail("meta.json has no playerName");
    m.arena_id = *arena;
    m.started_at = *start;
    m.author_account_id = *account;
    m.author_nickname = std::move(*nickname);
    m.game_version = text(doc, "version");
    m.map = text(doc, "mapName");
    // Read as a double to keep fractions of a second. A negative or implausibly large duration
    // leaves the field unset and doesn't fail the whole file; unlike the whole numbers, one
    // written as a string is not accepted.
    if (const auto it = doc.find("battleDuration"); it != doc.end() && it->is_number()) {
      const double d = it->get<double>();
      if (std::isfinite(d) && d >= 0 && d < 1e9) m.duration_s = d;
    }
    m.tank_id = whole_number<std::uint32_t>(doc, "vehicleCompDescriptor");
    m.bonus_type = whole_number<std::uint32_t>(doc, "arenaBonusType");
    return m;
  } catch (const json::exception& e) {
    return fail(std::string("meta.json: ") + e.what());
  } catch (const std::bad_alloc&) {
    return fail("out of memory while reading meta.json");
  }
}

}  // namespace quillfen::history
