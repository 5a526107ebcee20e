// Everything in which the two publishers' web APIs differ, as one row each.
// Code that talks to a publisher takes its row and branches on the row's fields,
// never on which publisher it is: a third publisher (or a region with its own
// rules) is one more row and its tests.
//
// The texts are the log's and the failure messages' own words; the log of an
// export must stay the same byte for byte, so these are the exact texts.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace quillfen::publisher_api {

// Where a publisher's API lives when no API base is configured.
// Either way a configured API base (environment, else build) is used as it is.
enum class OriginRule {
  configured_base,  // the configured base is the origin (its build value is the host)
  regional_hosts,   // without a configured base: the chosen region's host
};

// How the top-level "status" of an answer decides whether its data counts.
enum class StatusRule {
  must_be_ok,         // only the string "ok" passes; missing or not a string fails
  fails_on_other_text,  // only a string other than "ok" fails; missing passes
};

// The regions of a publisher with regional hosts, in the order of RegionHost.
enum class Region { europe, north_america, asia };

struct RegionHost {
  Region region;
  std::string_view origin;  // "https://..." without a trailing slash
};

struct Publisher {
  // The QUILLFEN_PUBLISHER_* value that names it at the C interface.
  std::int32_t interface_value;
  // Short name: statistics log lines start "[" + name + "] ", failures
  // "<name> api ...".
  std::string_view name;

  // Settings of the environment and of the build (CMake cache values of the
  // same names).
  std::string_view api_base_variable;         // e.g. QUILLFEN_WG_API_BASE
  std::string_view application_ids_variable;  // e.g. QUILLFEN_WG_APPLICATION_IDS
  std::string_view built_in_api_base;          // the build's values of the two
  std::string_view built_in_application_ids;

  OriginRule origin_rule;
  std::array<RegionHost, 3> regional_hosts{};  // regional_hosts only; Europe first

  StatusRule status_rule;
  // Whether a statistics answer whose status fails the step is reported with the
  // answer's error code and message ("<name> api error: CODE - MESSAGE") or only
  // as "<name> api status not ok". A row whose rule fails on a missing status has
  // no error to name then.
  bool names_statistics_error;
  // Whether the account answer's nickname fills a record without one, and a
  // null account names such a record `unknown_account_nickname`.
  bool fills_missing_nicknames;
  std::string_view unknown_account_nickname;

  // The tester check's log prefix, its failure messages' prefix, and its texts
  // for the number of test tanks found.
  std::string_view tester_prefix;          // "[tester_check] "
  std::string_view tester_failure_prefix;  // "tester check"
  std::string_view no_test_tanks_text;     // after the prefix
  std::string_view test_tanks_found_suffix;  // after "Found N"
  // Whether a refused tankstats status is logged with its text.
  bool logs_refused_status_text;
  // The tester check alternates the application ids at this position of the
  // list and the next (each modulo the list's length).
  std::size_t tester_first_id_position;

  std::string_view tank_statistics_prefix;  // "[tank_stats] "

  // The encyclopedia method that lists the tanks, on the API origin.
  std::string_view encyclopedia_path;  // "/wotb/encyclopedia/vehicles/"

  // Tank data.
  std::string_view display_name;      // "WG" / "Lesta" in "[tank_db] ..." lines
  std::string_view tank_list_file;    // under QUILLFEN_TANKS_DB_BASE
  std::string_view tank_cache_file;   // in the data folder
};

const Publisher& wargaming();
const Publisher& lesta();

// The origin of the publisher's API without a trailing slash: the configured
// base when there is one (a trailing slash removed), else for regional hosts the
// host of `region` (Europe's for a region the row does not list), else "".
std::string api_origin_for(const Publisher& publisher, std::string_view configured_base,
                           Region region);

// "na" and "asia" name their regions, compared exactly; anything else is Europe.
Region region_named(std::string_view name);

// Every row, Wargaming first (the order tank data is loaded in).
std::array<const Publisher*, 2> publishers();

// The row named `interface_value` (QUILLFEN_PUBLISHER_*), or null when there is none.
const Publisher* find_publisher(std::int32_t interface_value);

}  // namespace quillfen::publisher_api
