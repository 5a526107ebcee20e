/*
 * Supplies the tank list for one of two services, chosen by the lesta flag, from a JSON cache file
 * or from the web encyclopedia. The normal load prefers a fresh cache, then a download, then a
 * cache of any age. A separate refresh downloads despite a fresh cache when a tank is unknown, and
 * limits itself through a second time stamp in the same file. Both paths share the fetch, the
 * parsers and the cache writer, and cache trouble is logged without stopping a load.
 */
#include "library/src/tanks/encyclopedia_tanks.h"

#include "common/file_replace.h"
#include "library/src/publisher_api/publisher_api.h"
#include "library/src/context/library_log.h"
#include "library/src/context/settings.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

namespace quillfen::tanks {

using publisher_api::application_id_mask;
using publisher_api::find_member;
using publisher_api::missing_application_ids_line;
using publisher_api::query_value;
namespace {

// Until the context hands in its target: the origin the settings describe (the
// two region enumerations list the regions in the same order).
std::string api_origin(bool lesta) {
  return publisher_api::api_origin_for(
      lesta ? publisher_api::lesta() : publisher_api::wargaming(),
      lesta ? context::lesta_api_base_setting() : context::wg_api_base_setting(),
      static_cast<publisher_api::Region>(context::wg_region_setting()));
}

std::vector<std::string> application_ids(bool lesta) {
  return context::application_ids_setting(lesta);
}

// Accepts non-negative JSON integers up to max. Negative numbers and fractions are refused, and so
// is 8.0, which the parser stores as floating point.
std::optional<std::uint64_t> small_unsigned(const nlohmann::json& value, std::uint64_t max) {
  if (!value.is_number_unsigned()) return std::nullopt;
  const auto number = value.get<std::uint64_t>();
  if (number > max) return std::nullopt;
  return number;
}

std::optional<TankInfo> entry_from_encyclopedia(const nlohmann::json& value) {
  const nlohmann::json* tier = find_member(value, "tier");
  const nlohmann::json* name = find_member(value, "name");
  const nlohmann::json* type = find_member(value, "type");
  if (tier == nullptr || name == nullptr || type == nullptr) return std::nullopt;
  // The bound of 255 makes the cast to eight bits below lossless; a tier of 256 drops the entry
  // instead of wrapping to 0.
  const auto level = small_unsigned(*tier, 255);
  if (!level || !name->is_string() || !type->is_string()) return std::nullopt;
  TankInfo info;
  info.level = static_cast<std::uint8_t>(*level);
  info.short_name = name->get<std::string>();
  info.tank_class = type->get<std::string>();
  return info;  // the encyclopedia knows no test tanks
}

std::optional<std::string> read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return std::move(text).str();
}

std::int64_t seconds_since_epoch(std::chrono::system_clock::time_point when) {
  return std::chrono::duration_cast<std::chrono::seconds>(when.time_since_epoch()).count();
}

// An empty folder path means no cache is kept. A damaged file gives the same result as an absent
// one, so callers go on to download.
std::optional<TankCache> read_cache(const std::filesystem::path& folder, bool lesta) {
  if (folder.empty()) return std::nullopt;
  const auto text = read_file(tank_cache_path(folder, lesta));
  if (!text) return std::nullopt;
  auto cache = parse_tank_cache(*text);
  if (!cache) context::log_line("[tank_db] damaged cache ignored");
  return cache;
}

// Failure is only logged, because the caller already holds the list and can return it without the
// file.
void write_cache(const std::filesystem::path& folder, bool lesta, const TankCache& cache) {
  if (folder.empty()) return;
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);  // a failure shows at the write
  if (!files::replace_file(tank_cache_path(folder, lesta), tank_cache_text(cache))) {
    context::log_line("[tank_db] cache not written");
  }
}

// The encyclopedia's answer, or nothing after a logged failure.
std::optional<TankMap> fetch_encyclopedia(bool lesta, const std::string& application_id) {
  const std::string query = std::string("fields=") + encyclopedia_fields;
  const std::string origin = api_origin(lesta);
  const std::string url = encyclopedia_url(origin, query_value(application_id), query);
  // Differs from the real URL only in carrying the mask where the application id would stand.
  const std::string shown = encyclopedia_url(origin, application_id_mask, query);
  const auto body = fetch_tank_data(url, shown);
  if (!body) return std::nullopt;
  auto tanks = parse_encyclopedia_answer(*body);
  if (!tanks) {
    // The error's message (INVALID_APPLICATION_ID, ...) says what went wrong.
    const auto answer = nlohmann::json::parse(*body, nullptr, false);
    // The parser above reports failure without a reason, so the body is parsed a second time to
    // look for the service's own message. Text that is not JSON ends up with the generic log line.
    const nlohmann::json* error = find_member(answer, "error");
    const nlohmann::json* message = error ? find_member(*error, "message") : nullptr;
    context::log_line(message != nullptr && message->is_string()
                          ? "[tank_db] api error: " + message->get<std::string>()
                          : std::string("[tank_db] json parse error"));
  }
  return tanks;
}

}  // namespace

std::string encyclopedia_url(const std::string& origin, std::string_view application_id,
                             std::string_view query) {
  return origin + "/wotb/encyclopedia/vehicles/?application_id=" + std::string(application_id) +
         "&" + std::string(query);
}

// Fails as a whole when the text is not JSON, the status is not "ok" or data is not an object.
// Single entries are treated more leniently: one with an unusable id or missing fields is skipped,
// so an empty data object gives an empty map rather than nothing.
std::optional<TankMap> parse_encyclopedia_answer(std::string_view text) {
  try {
    const auto answer = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    const nlohmann::json* status = find_member(answer, "status");
    if (status == nullptr || *status != "ok") return std::nullopt;
    const nlohmann::json* data = find_member(answer, "data");
    if (data == nullptr || !data->is_object()) return std::nullopt;
    TankMap tanks;
    for (const auto& [name, value] : data->items()) {
      const auto id = tank_id_from_name(name);
      if (!id || !value.is_object()) continue;
      if (auto entry = entry_from_encyclopedia(value)) tanks[*id] = std::move(*entry);
    }
    return tanks;
  } catch (...) {
    return std::nullopt;
  }
}

std::string tank_cache_text(const TankCache& cache) {
  nlohmann::json tanks = nlohmann::json::object();
  for (const auto& [id, info] : cache.tanks) {
    tanks[std::to_string(id)] = {{"level", info.level},
                                 {"short", info.short_name},
                                 {"class", info.tank_class},
                                 {"testTank", info.test_tank}};
  }
  nlohmann::json root = {{"fetched_at", cache.fetched_at}, {"tanks", std::move(tanks)}};
  // Zero stands for "no such refresh yet" and is left out, so the root object has two members or
  // three; parse_tank_cache checks that count.
  if (cache.refreshed_for_unknown_at != 0) {
    root["refreshed_for_unknown_at"] = cache.refreshed_for_unknown_at;
  }
  // Replacement characters instead of an exception: the names came from outside.
  return root.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::optional<TankCache> parse_tank_cache(std::string_view text) {
  try {
    const auto root = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (!root.is_object()) return std::nullopt;
    const nlohmann::json* fetched_at = find_member(root, "fetched_at");
    const nlohmann::json* tanks = find_member(root, "tanks");
    const nlohmann::json* refreshed = find_member(root, "refreshed_for_unknown_at");
    // Any unexpected member makes the cache invalid. A root with fetched_at, tanks and one unknown
    // name has size 3 where 2 is required, and is refused.
    if (root.size() != (refreshed != nullptr ? 3u : 2u)) return std::nullopt;
    if (fetched_at == nullptr || !fetched_at->is_number_integer() || tanks == nullptr) {
      return std::nullopt;
    }
    if (refreshed != nullptr && !refreshed->is_number_integer()) return std::nullopt;
    // Unlike the encyclopedia parser, a list that cannot be converted rejects the whole cache,
    // which then leads to a new download.
    auto map = tank_list_from_json(*tanks);
    if (!map) return std::nullopt;
    return TankCache{fetched_at->get<std::int64_t>(), std::move(*map),
                     refreshed != nullptr ? refreshed->get<std::int64_t>() : 0};
  } catch (...) {
    return std::nullopt;
  }
}

std::filesystem::path tank_cache_path(const std::filesystem::path& folder, bool lesta) {
  return folder / (lesta ? "tanks_lesta_cache.json" : "tanks_wargaming_cache.json");
}

std::optional<TankMap> load_encyclopedia_tanks(bool lesta, const std::filesystem::path& cache_folder,
                                               std::chrono::system_clock::time_point now) {
  std::optional<TankCache> cache = read_cache(cache_folder, lesta);
  const std::int64_t now_seconds = seconds_since_epoch(now);
  if (cache) {
    // With fetched_at = 1000 and now = 900 the age is -100. Without the lower bound such a cache
    // would count as fresh until the clock caught up and the maximum age had passed as well.
    const std::int64_t age = now_seconds - cache->fetched_at;
    // A time stamp from the future (a clock set back) does not count as fresh.
    if (age >= 0 && age < std::chrono::seconds(tank_cache_max_age).count()) {
      context::log_line("[tank_db] cache fresh, loaded " + std::to_string(cache->tanks.size()) +
                        " entries");
      return std::move(cache->tanks);
    }
  }
  const std::vector<std::string> ids = application_ids(lesta);
  std::optional<TankMap> fetched;
  if (ids.empty()) {
    context::log_line(
        missing_application_ids_line(lesta ? publisher_api::lesta() : publisher_api::wargaming()));
  } else {
    // Just the first configured id is tried; a failure does not move on to the next one.
    fetched = fetch_encyclopedia(lesta, ids.front());
  }
  if (fetched) {
    context::log_line("[tank_db] ok, loaded " + std::to_string(fetched->size()) + " entries");
    // The map is copied here because it is still returned below. The new record does not carry
    // over the old refreshed_for_unknown_at.
    write_cache(cache_folder, lesta, TankCache{now_seconds, *fetched});
    return fetched;
  }
  // Reached when the download failed or no id is configured. An outdated list is preferred to
  // none, and its time stamp stays as it was, so the next load tries to download again.
  if (cache) {
    context::log_line("[tank_db] using the older cache, " + std::to_string(cache->tanks.size()) +
                      " entries");
    return std::move(cache->tanks);
  }
  context::log_line(lesta ? "[tank_db] Lesta tank data not available yet"
                          : "[tank_db] WG tank data not available yet");
  return std::nullopt;
}

// Skips the freshness test on fetched_at, since a list can be recent and still lack the tank.
// Returns nothing when the last refresh is too recent, no id is configured or the download fails;
// the caller gets no older list from here.
std::optional<TankMap> refresh_encyclopedia_for_unknown(bool lesta,
                                                        const std::filesystem::path& cache_folder,
                                                        std::chrono::system_clock::time_point now) {
  std::optional<TankCache> cache = read_cache(cache_folder, lesta);
  const std::int64_t now_seconds = seconds_since_epoch(now);
  if (cache && cache->refreshed_for_unknown_at != 0) {
    const std::int64_t since = now_seconds - cache->refreshed_for_unknown_at;
    // The limit is measured from the last refresh for an unknown tank, so repeated battles with
    // the same unknown tank do not download each time. A stamp from the future does not block the
    // refresh.
    if (since >= 0 && since < std::chrono::seconds(tank_cache_max_age).count()) return std::nullopt;
  }
  const std::vector<std::string> ids = application_ids(lesta);
  // Leaves the cache unmarked, so a refresh can go ahead as soon as an id is configured.
  if (ids.empty()) return std::nullopt;
  context::log_line("[tank_db] a tank of this battle is not in the list; fetching it again");
  std::optional<TankMap> fetched = fetch_encyclopedia(lesta, ids.front());
  if (fetched) {
    context::log_line("[tank_db] ok, loaded " + std::to_string(fetched->size()) + " entries");
    // Setting both stamps to now makes the list fresh for load_encyclopedia_tanks too, and starts
    // the waiting period.
    write_cache(cache_folder, lesta, TankCache{now_seconds, *fetched, now_seconds});
  } else if (cache) {
    // A failed attempt also starts the waiting period, while the old tanks and fetched_at stay
    // untouched. Without a cache there is nowhere to note the attempt, so the next call tries
    // again.
    cache->refreshed_for_unknown_at = now_seconds;
    write_cache(cache_folder, lesta, *cache);
  }
  return fetched;
}

}  // namespace quillfen::tanks
