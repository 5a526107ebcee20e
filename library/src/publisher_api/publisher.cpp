/*
 * Holds one constant row of settings per publisher and the lookups over them. Other code gets a
 * row by name, through publishers() or by its interface value, and reads the differences between
 * publishers from its fields. api_origin_for combines a row with the configured base and region to
 * give the origin that request paths are appended to.
 */
#include "library/src/publisher_api/publisher.h"

#include <quillfen/build_settings.h>
#include <quillfen/library.h>

namespace quillfen::publisher_api {
namespace {

// The rows are constants with static storage, so references and pointers to them stay valid for
// the whole run. Designated initialisers must follow the order in which Publisher declares its
// fields.
constexpr Publisher wargaming_row{
    .interface_value = QUILLFEN_PUBLISHER_WARGAMING,
    .name = "wg",
    .api_base_variable = "QUILLFEN_WG_API_BASE",
    .application_ids_variable = "QUILLFEN_WG_APPLICATION_IDS",
    .built_in_api_base = build_settings::wg_api_base,
    .built_in_application_ids = build_settings::wg_application_ids,
    .origin_rule = OriginRule::regional_hosts,
    .regional_hosts = {{{Region::europe, "https://api.wotblitz.eu"},
                        {Region::north_america, "https://api.wotblitz.com"},
                        {Region::asia, "https://api.wotblitz.asia"}}},
    .status_rule = StatusRule::fails_on_other_text,
    .names_statistics_error = true,
    .fills_missing_nicknames = false,
    .unknown_account_nickname = "",
    .tester_prefix = "[tester_check] ",
    .tester_failure_prefix = "tester check",
    .no_test_tanks_text = "No test tanks found in database, skipping tester check",
    .test_tanks_found_suffix = " test tanks in database",
    .logs_refused_status_text = true,
    .tester_first_id_position = 6,
    .tank_statistics_prefix = "[tank_stats] ",
    .encyclopedia_path = "/wotb/encyclopedia/vehicles/",
    .display_name = "WG",
    .tank_list_file = "tanks_wargaming.json",
    .tank_cache_file = "tanks_wargaming_cache.json",
};

// regional_hosts can stay empty here: under configured_base, api_origin_for returns before it
// reads the table.
constexpr Publisher lesta_row{
    .interface_value = QUILLFEN_PUBLISHER_LESTA,
    .name = "lesta",
    .api_base_variable = "QUILLFEN_LESTA_API_BASE",
    .application_ids_variable = "QUILLFEN_LESTA_APPLICATION_IDS",
    .built_in_api_base = build_settings::lesta_api_base,
    .built_in_application_ids = build_settings::lesta_application_ids,
    .origin_rule = OriginRule::configured_base,
    .regional_hosts = {},
    .status_rule = StatusRule::must_be_ok,
    .names_statistics_error = false,
    .fills_missing_nicknames = true,
    .unknown_account_nickname = "Press Acc/Error",
    .tester_prefix = "[tester_check_lesta] ",
    .tester_failure_prefix = "tester check lesta",
    .no_test_tanks_text = "No test tanks found in database",
    .test_tanks_found_suffix = " test tanks",
    .logs_refused_status_text = false,
    .tester_first_id_position = 0,
    .tank_statistics_prefix = "[tank_stats_lesta] ",
    .encyclopedia_path = "/wotb/encyclopedia/vehicles/",
    .display_name = "Lesta",
    .tank_list_file = "tanks_lesta.json",
    .tank_cache_file = "tanks_lesta_cache.json",
};

}  // namespace

// A configured base wins over the region for either publisher. Without one, the wargaming row with
// Region::asia gives the asia host, while the lesta row gives an empty string.
std::string api_origin_for(const Publisher& publisher, std::string_view configured_base,
                           Region region) {
  if (!configured_base.empty()) {
    // The encyclopedia paths begin with a slash, so one left here would be doubled in the URL.
    if (configured_base.back() == '/') configured_base.remove_suffix(1);
    return std::string(configured_base);
  }
  if (publisher.origin_rule != OriginRule::regional_hosts) return {};
  for (const RegionHost& host : publisher.regional_hosts) {
    if (host.region == region) return std::string(host.origin);
  }
  // Reached only when the region has no entry in the table; the first entry, Europe in the
  // wargaming row, then serves as the default.
  return std::string(publisher.regional_hosts.front().origin);
}

// Matches exact lower-case names; anything else, an empty name included, means Europe.
Region region_named(std::string_view name) {
  if (name == "na") return Region::north_america;
  if (name == "asia") return Region::asia;
  return Region::europe;
}

const Publisher& wargaming() { return wargaming_row; }

const Publisher& lesta() { return lesta_row; }

// find_publisher searches this list, so a new row must be added here, and the array size raised,
// before it can be found.
std::array<const Publisher*, 2> publishers() { return {&wargaming_row, &lesta_row}; }

// Returns null when no row has the value, so callers must check before using the result.
const Publisher* find_publisher(std::int32_t interface_value) {
  for (const Publisher* row : publishers()) {
    if (row->interface_value == interface_value) return row;
  }
  return nullptr;
}

}  // namespace quillfen::publisher_api
