// Values that are ours to choose: a build-time default (CMake cache value of the
// same name) that the environment variable of the same name replaces at run time.
// A variable that is set wins even when it is empty, so a test or a user can
// switch a built-in value off.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quillfen::context {

// QUILLFEN_WG_API_BASE: origin of the Wargaming API; empty when not configured
// (the public host of wg_region_setting() is used then).
std::string wg_api_base_setting();
// QUILLFEN_LESTA_API_BASE: origin of the Lesta API.
std::string lesta_api_base_setting();
// QUILLFEN_WG_APPLICATION_IDS / QUILLFEN_LESTA_APPLICATION_IDS: the comma-separated
// application ids, blanks around each id trimmed, empty entries dropped. Between
// the environment variable and the build-time value stand the ids the player
// entered (set_player_application_ids).
std::vector<std::string> application_ids_setting(bool lesta);
// The ids the player entered for a publisher, as the front end stores them
// (comma-separated); an empty text forgets them. Thread-safe.
void set_player_application_ids(bool lesta, const std::string& ids);

// The Wargaming region whose public API host serves the statistics when no
// QUILLFEN_WG_API_BASE is set. Chosen by the front end through set_wg_region;
// Europe until then. Thread-safe: the main thread may change it while a worker
// exports.
enum class WgRegion { europe, north_america, asia };
void set_wg_region_setting(WgRegion region);
WgRegion wg_region_setting();
// "na" and "asia" name their regions, compared exactly; anything else is Europe.
WgRegion wg_region_named(std::string_view name);

// QUILLFEN_TANKS_DB_BASE: base URL of tanks_wargaming.json and tanks_lesta.json,
// without a trailing slash (one is removed if configured). Empty: the tank data
// comes from the publishers' encyclopedia instead.
std::string tanks_db_base_setting();
// QUILLFEN_API_REQUESTS_PER_SECOND: how many requests per second the export sends
// with one application id, a whole number from 1 to 1000; anything else counts
// as the publishers' published limit of 10.
int api_requests_per_second_setting();
inline constexpr int default_api_requests_per_second = 10;
// QUILLFEN_API_REQUESTS_IN_FLIGHT: how many requests one export keeps in flight at
// once, a whole number from 1 to 64; anything else counts as 8. More only helps
// when the per-second limit leaves room for them.
int api_requests_in_flight_setting();
inline constexpr int default_api_requests_in_flight = 8;

// Splits a comma-separated list as the application-id settings are read.
std::vector<std::string> split_id_list(const std::string& text);

}  // namespace quillfen::context
