// The two tank lists (Wargaming and Lesta), downloaded once at start-up and only
// read afterwards, and the selector that set_client_kind writes.
//
// Contract:
//  - load_tank_databases loads the Wargaming list, then the Lesta one, each at
//    most once per process, even when two threads call it at once. With
//    QUILLFEN_TANKS_DB_BASE configured the lists are downloaded from there, and a
//    failed download leaves that database empty for the rest of the process.
//    Without it the data comes from the publisher's encyclopedia (see
//    encyclopedia_tanks.h); when that gives nothing yet (no application id, no
//    network and no cache), the database stays unloaded and the next call tries
//    again.
//  - Lookups never start a load; a database that has not finished loading is
//    empty to them. After loading, lookups take no lock.
//  - The selector is 0 at start; 1 selects Lesta, any other value Wargaming.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillfen::tanks {

struct TankInfo {
  std::uint8_t level = 0;
  std::string short_name;  // UTF-8, copied unchanged from the list
  std::string tank_class;  // UTF-8, copied unchanged from the list
  bool test_tank = false;

  bool operator==(const TankInfo&) const = default;
};

using TankMap = std::map<std::uint16_t, TankInfo>;

// tank_db_init_all's work, without its two log lines.
void load_tank_databases();

// A load that a caller runs on another thread while an export starts (the
// command-line tool does, so that the tank lists download alongside the
// statistics): begin before the thread starts, end when it is done. Exports
// call wait_for_tank_loading before they use tank data; it returns at once when
// no such load runs, as in the program, which loads at start-up.
void begin_tank_loading();
void end_tank_loading();
void wait_for_tank_loading();

// set_client_kind's work.
void select_tank_database(std::int32_t kind);

// The entry of `tank_id` in the selected database, or nothing.
std::optional<TankInfo> lookup_tank(std::uint16_t tank_id);

// When the selected database came from the encyclopedia and lacks one of
// `tank_ids`, fetches it again (see refresh_encyclopedia_for_unknown); at most once
// a day per publisher, also within one run of the program.
void refresh_for_unknown_tanks(const std::vector<std::uint16_t>& tank_ids);

// The ids of the selected database's test tanks, ascending; empty when that
// database is empty or not loaded.
std::vector<std::uint16_t> test_tank_ids();

// One tank file: a JSON object from decimal tank ids (0-65535) to entries with
// `level` (integer 0-255), `short`, `class` (strings) and optional `testTank`
// (boolean). Anything else makes the whole file invalid: nothing is returned.
std::optional<TankMap> parse_tank_list(std::string_view json_text);
// A member name of a tank file: a tank id written as a decimal integer 0-65535.
std::optional<std::uint16_t> tank_id_from_name(const std::string& name);

// The same check on an already parsed document.
std::optional<TankMap> tank_list_from_json(const nlohmann::json& document);

// One GET of tank data (6 s, the tank list's User-Agent), logging "[tank_db] fetch"
// with `shown` (the URL as the log may show it) and each failure; the body, or
// nothing. Shared by both sources.
std::optional<std::string> fetch_tank_data(const std::string& url, const std::string& shown);

// Downloads and parses one game's list from QUILLFEN_TANKS_DB_BASE, logging each
// step; an empty map on any failure. Exposed for tests: it ignores the
// once-per-process rule and touches no global state.
TankMap download_tank_list(bool lesta);

}  // namespace quillfen::tanks
