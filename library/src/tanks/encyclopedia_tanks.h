// Tank data from the publishers' own encyclopedia method (/wotb/encyclopedia/
// vehicles/ on the API host, with the configured application id), used when no
// QUILLFEN_TANKS_DB_BASE is configured.
//
// Contract:
//  - One GET per publisher asks only for the fields below, so the answer stays
//    small. tier becomes the level, name the short name, type (heavyTank, AT-SPG,
//    ...) the class; no tank from this source is a test tank.
//  - A good answer is cached in the data folder with the time it was fetched. A
//    cache younger than a day is used without asking; an older one only when the
//    API cannot be asked (no id) or does not answer well. A cache that does not
//    parse, or holds anything but a complete tank list, is ignored.
//  - Nothing (not an empty list) when neither the API nor a cache gave tank data:
//    the caller may try again later, for instance once an id is configured.
#pragma once

#include "library/src/tanks/tank_database.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace quillfen::tanks {

inline constexpr char encyclopedia_fields[] = "tank_id,name,tier,type,nation,is_premium";
inline constexpr std::chrono::hours tank_cache_max_age{24};

// origin + the row's encyclopedia path + "?application_id=" + id + "&" + query.
std::string encyclopedia_url(const publisher_api::ApiTarget& api, std::string_view application_id,
                             std::string_view query);

// The tanks of an encyclopedia answer: {"status":"ok","data":{"<id>":{...}}}.
// Members whose name is not a tank id (0-65535), null members and entries
// without an integer tier (0-255), a string name and a string type are left out;
// an answer that is not JSON, has no status "ok" or no data object gives nothing.
std::optional<TankMap> parse_encyclopedia_answer(std::string_view text);

// The cache file: {"fetched_at": <seconds since 1970>, "tanks": <tank file>}, and
// "refreshed_for_unknown_at" (seconds) once a battle's unknown tank made a refresh.
struct TankCache {
  std::int64_t fetched_at = 0;
  TankMap tanks;
  std::int64_t refreshed_for_unknown_at = 0;  // 0: never
};
std::string tank_cache_text(const TankCache& cache);
// Strict: anything but exactly this shape with a valid tank file is nothing.
std::optional<TankCache> parse_tank_cache(std::string_view text);

// Where a publisher's cache lives inside `folder`.
std::filesystem::path tank_cache_path(const std::filesystem::path& folder,
                                      const publisher_api::Publisher& publisher);

// The whole source as described above, with the source's API, ids and cache
// folder (empty: no cache is read or written). Logs each step with "[tank_db] "
// and the application id masked.
std::optional<TankMap> load_encyclopedia_tanks(const TankSource& source,
                                               std::chrono::system_clock::time_point now);

// A battle holds a tank the loaded list lacks: the list may predate a game update,
// so it is fetched again, cache age or not; but at most once a day, since some
// tanks are never listed by the encyclopedia and every battle would ask again.
// The new list when it was fetched; nothing when a refresh ran within the day
// (by the cache's stamp), there is no id or the API failed. An attempt counts
// even when it fails, and is stamped on the cache when there is one.
std::optional<TankMap> refresh_encyclopedia_for_unknown(const TankSource& source,
                                                        std::chrono::system_clock::time_point now);

}  // namespace quillfen::tanks
