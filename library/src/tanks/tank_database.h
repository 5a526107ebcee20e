// One publisher's tank list, owned by its context: downloaded once and only read
// afterwards.
//
// Contract:
//  - load() loads at most once, even when two threads call it at once. With a
//    tank-list base configured the list is downloaded from there, and a failed
//    download leaves the database empty for the life of the context. Without it
//    the data comes from the publisher's encyclopedia (see encyclopedia_tanks.h);
//    when that gives nothing yet (no application id, no network and no cache),
//    the database stays unloaded and the next load tries again.
//  - Lookups never start a load; a database that has not finished loading is
//    empty to them.
#pragma once

#include "library/src/context/library_log.h"
#include "library/src/publisher_api/api_target.h"

#include <nlohmann/json_fwd.hpp>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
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

// What loading one publisher's tank data needs, handed in by its context.
struct TankSource {
  publisher_api::ApiTarget api;        // the row, the encyclopedia's origin and ids, HTTP
  std::string tanks_db_base;           // the configured lists; empty: the encyclopedia
  std::filesystem::path cache_folder;  // the encyclopedia's cache; empty: none
  std::function<std::chrono::system_clock::time_point()> now;  // cache ages
};

class TankDatabase {
 public:
  TankDatabase() = default;
  TankDatabase(const TankDatabase&) = delete;
  TankDatabase& operator=(const TankDatabase&) = delete;

  void load(const TankSource& source);

  // A load that a caller runs on another thread while an export starts (the
  // command-line tool does, so that the tank lists download alongside the
  // statistics): begin before the thread starts, end when it is done. Exports
  // call wait_for_loading before they use tank data; it returns at once when no
  // such load runs, as in the program, which loads at start-up.
  void begin_loading();
  void end_loading();
  void wait_for_loading();

  // The entry of `tank_id`, or nothing.
  std::optional<TankInfo> lookup(std::uint16_t tank_id) const;

  // The ids of the test tanks, ascending; empty when the list is empty or not loaded.
  std::vector<std::uint16_t> test_tank_ids() const;

  // When the list came from the encyclopedia and lacks one of `tank_ids`, fetches
  // it again (see refresh_encyclopedia_for_unknown); at most once a day, also
  // within one run of the program.
  void refresh_for_unknown(const std::vector<std::uint16_t>& tank_ids, const TankSource& source);

 private:
  std::shared_ptr<const TankMap> loaded_list() const;
  void replace(TankMap list);

  std::mutex load_mutex_;  // serialises loads and refreshes
  std::atomic<bool> loaded_{false};
  mutable std::mutex list_mutex_;
  std::shared_ptr<const TankMap> list_;  // guarded by list_mutex_; set before loaded_
  // When a refresh for an unknown tank was last tried (guarded by load_mutex_).
  std::optional<std::chrono::steady_clock::time_point> refreshed_for_unknown_;

  std::mutex loading_mutex_;
  std::condition_variable loading_changed_;
  int loads_running_ = 0;  // guarded by loading_mutex_
};

// One database and where it loads from.
struct TankLoad {
  TankDatabase* database;
  TankSource source;
  const context::LogSink* log = nullptr;  // where its lines go; null: this thread's
};

// Loads every database at once, each on a thread of its own but the first, which
// loads on this one. The later loads keep their log lines until the earlier ones
// are done, so the log reads as if they loaded one after the other in order;
// each load's lines go to its own sink.
void load_tank_databases(const std::vector<TankLoad>& loads);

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
std::optional<std::string> fetch_tank_data(const publisher_api::HttpClientFactory& make_client,
                                           const std::string& url, const std::string& shown);

// Downloads and parses the publisher's list from the source's tank-list base,
// logging each step; an empty map on any failure. Exposed for tests: it ignores
// the load-once rule.
TankMap download_tank_list(const TankSource& source);

}  // namespace quillfen::tanks
