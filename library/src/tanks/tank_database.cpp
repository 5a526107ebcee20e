#include "library/src/tanks/tank_database.h"

#include "library/src/tanks/encyclopedia_tanks.h"
#include "library/src/context/data_folder.h"
#include "library/src/context/library_log.h"
#include "library/src/context/settings.h"
#include "library/src/net/http_client.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <charconv>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace quillfen::tanks {
namespace {

using namespace std::chrono_literals;

// One game's database. `mutex` serialises its loads and refreshes; `loaded` is
// what lookups check, so a lookup during the download sees an empty database.
// A refresh replaces the whole list, so each lookup takes the list as it is then.
struct Database {
  std::mutex mutex;
  std::atomic<bool> loaded{false};
  mutable std::mutex tanks_mutex;
  std::shared_ptr<const TankMap> tanks;  // guarded by tanks_mutex; set before `loaded`
  // When a refresh for an unknown tank was last tried (guarded by `mutex`).
  std::optional<std::chrono::steady_clock::time_point> refreshed_for_unknown;

  std::shared_ptr<const TankMap> list() const {
    const std::lock_guard<std::mutex> lock(tanks_mutex);
    return tanks;
  }
  void replace(TankMap list) {
    auto fresh = std::make_shared<const TankMap>(std::move(list));
    const std::lock_guard<std::mutex> lock(tanks_mutex);
    tanks = std::move(fresh);
  }
};

Database& wargaming_database() {
  static Database database;
  return database;
}

Database& lesta_database() {
  static Database database;
  return database;
}

std::atomic<std::int32_t> selected_kind{0};

Database& selected_database() {
  return selected_kind.load(std::memory_order_relaxed) == 1 ? lesta_database()
                                                            : wargaming_database();
}
std::shared_ptr<const TankMap> selected_tanks() {
  Database& database = selected_database();
  if (!database.loaded.load(std::memory_order_acquire)) return nullptr;
  return database.list();
}

// Nothing when no tank data could be had yet; see the header.
std::optional<TankMap> load_tank_list(bool lesta) {
  if (!context::tanks_db_base_setting().empty()) return download_tank_list(lesta);
  const std::filesystem::path cache_folder = context::data_folder().value_or(std::filesystem::path());
  return load_encyclopedia_tanks(lesta, cache_folder, std::chrono::system_clock::now());
}

void load_once(Database& database, bool lesta) {
  const std::lock_guard<std::mutex> lock(database.mutex);
  if (database.loaded.load(std::memory_order_acquire)) return;
  std::optional<TankMap> tanks = load_tank_list(lesta);
  if (!tanks) return;
  database.replace(std::move(*tanks));
  database.loaded.store(true, std::memory_order_release);
}

std::optional<TankInfo> entry_from_json(const nlohmann::json& value) {
  if (!value.is_object()) return std::nullopt;
  const auto level = value.find("level");
  const auto short_name = value.find("short");
  const auto tank_class = value.find("class");
  if (level == value.end() || short_name == value.end() || tank_class == value.end()) {
    return std::nullopt;
  }
  TankInfo info;
  if (level->is_number_unsigned()) {
    const auto number = level->get<std::uint64_t>();
    if (number > 255) return std::nullopt;
    info.level = static_cast<std::uint8_t>(number);
  } else {
    return std::nullopt;  // negative, fractional or not a number
  }
  if (!short_name->is_string() || !tank_class->is_string()) return std::nullopt;
  info.short_name = short_name->get<std::string>();
  info.tank_class = tank_class->get<std::string>();
  const auto test_tank = value.find("testTank");
  if (test_tank != value.end()) {
    if (!test_tank->is_boolean()) return std::nullopt;
    info.test_tank = test_tank->get<bool>();
  }
  return info;
}

}  // namespace

std::optional<std::uint16_t> tank_id_from_name(const std::string& name) {
  if (name.empty()) return std::nullopt;
  for (char c : name) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  unsigned value = 0;
  const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), value);
  if (error != std::errc() || end != name.data() + name.size() || value > 65535) {
    return std::nullopt;
  }
  return static_cast<std::uint16_t>(value);
}

std::optional<TankMap> parse_tank_list(std::string_view json_text) {
  try {
    // A parse failure is discarded, which is no object either.
    return tank_list_from_json(nlohmann::json::parse(json_text, nullptr, false));
  } catch (...) {
    return std::nullopt;
  }
}

std::optional<TankMap> tank_list_from_json(const nlohmann::json& document) {
  try {
    if (!document.is_object()) return std::nullopt;
    TankMap tanks;
    for (const auto& [name, value] : document.items()) {
      const auto id = tank_id_from_name(name);
      if (!id) return std::nullopt;
      auto entry = entry_from_json(value);
      if (!entry) return std::nullopt;
      tanks[*id] = std::move(*entry);
    }
    return tanks;
  } catch (...) {
    return std::nullopt;
  }
}

std::optional<std::string> fetch_tank_data(const std::string& url, const std::string& shown) {
  context::log_line("[tank_db] fetch " + shown);
  net::HttpClientOptions options;
  options.total_limit = 6s;
  options.user_agent = "Quillfen/1.0 tank_db fetch";
  auto client = net::make_http_client(options);
  if (!client) {
    context::log_line("[tank_db] http client build failed");
    return std::nullopt;
  }
  net::HttpResponse response = client->get(url);
  switch (response.outcome) {
    case net::HttpOutcome::network_failure:
      context::log_line("[tank_db] network error for " + shown);
      return std::nullopt;
    case net::HttpOutcome::bad_status:
      context::log_line("[tank_db] http status " + net::status_with_reason(response.status) +
                        " for " + shown);
      return std::nullopt;
    case net::HttpOutcome::body_failure:
      context::log_line("[tank_db] failed to read response body");
      return std::nullopt;
    case net::HttpOutcome::ok:
      break;
  }
  return std::move(response.body);
}

TankMap download_tank_list(bool lesta) {
  const auto give_up = [lesta] {
    context::log_line(lesta ? "[tank_db] remote Lesta load failed; using empty DB"
                            : "[tank_db] remote WG load failed; using empty DB");
    return TankMap{};
  };
  try {
    const std::string url = context::tanks_db_base_setting() +
                            (lesta ? "/tanks_lesta.json" : "/tanks_wargaming.json");
    const auto body = fetch_tank_data(url, url);
    if (!body) return give_up();
    auto tanks = parse_tank_list(*body);
    if (!tanks) {
      context::log_line("[tank_db] json parse error");
      return give_up();
    }
    context::log_line("[tank_db] ok, loaded " + std::to_string(tanks->size()) + " entries");
    return std::move(*tanks);
  } catch (...) {
    return give_up();
  }
}

void load_tank_databases() {
  // Both lists download at once. The Lesta load keeps its log lines until the
  // Wargaming one is done, so the log reads as if one loaded after the other.
  std::vector<std::string> lesta_lines;
  std::thread lesta;
  try {
    lesta = std::thread([&lesta_lines] {
      context::LogCapture capture;
      try {
        load_once(lesta_database(), true);
      } catch (...) {
        // Only allocation throws here; the database stays unloaded.
      }
      lesta_lines = capture.take();
    });
  } catch (...) {
    // No second thread to be had: the lists load one after the other.
  }
  load_once(wargaming_database(), false);
  if (lesta.joinable()) {
    lesta.join();
    context::write_log_lines(lesta_lines);
  } else {
    load_once(lesta_database(), true);
  }
}

namespace {

std::mutex loading_mutex;
std::condition_variable loading_changed;
int loads_running = 0;  // guarded by loading_mutex

}  // namespace

void begin_tank_loading() {
  const std::lock_guard<std::mutex> lock(loading_mutex);
  ++loads_running;
}

void end_tank_loading() {
  {
    const std::lock_guard<std::mutex> lock(loading_mutex);
    --loads_running;
  }
  loading_changed.notify_all();
}

void wait_for_tank_loading() {
  std::unique_lock<std::mutex> lock(loading_mutex);
  loading_changed.wait(lock, [] { return loads_running <= 0; });
}

void select_tank_database(std::int32_t kind) {
  selected_kind.store(kind, std::memory_order_relaxed);
}

std::optional<TankInfo> lookup_tank(std::uint16_t tank_id) {
  const auto tanks = selected_tanks();
  if (tanks == nullptr) return std::nullopt;
  const auto it = tanks->find(tank_id);
  if (it == tanks->end()) return std::nullopt;
  return it->second;
}

std::vector<std::uint16_t> test_tank_ids() {
  std::vector<std::uint16_t> ids;
  const auto tanks = selected_tanks();
  if (tanks == nullptr) return ids;
  for (const auto& [id, info] : *tanks) {
    if (info.test_tank) ids.push_back(id);
  }
  return ids;
}

void refresh_for_unknown_tanks(const std::vector<std::uint16_t>& tank_ids) {
  // Only the encyclopedia's list is refreshed; a configured list is ours to update.
  if (!context::tanks_db_base_setting().empty()) return;
  Database& database = selected_database();
  const bool lesta = &database == &lesta_database();
  {
    const auto tanks = selected_tanks();
    if (tanks == nullptr) return;  // not loaded: the next load fetches anyway
    if (std::all_of(tank_ids.begin(), tank_ids.end(),
                    [&tanks](std::uint16_t id) { return tanks->count(id) != 0; })) {
      return;
    }
  }
  const std::lock_guard<std::mutex> lock(database.mutex);
  // The cache keeps the day's stamp across program starts; this one holds without
  // a cache folder.
  const auto now = std::chrono::steady_clock::now();
  if (database.refreshed_for_unknown && now - *database.refreshed_for_unknown < tank_cache_max_age) {
    return;
  }
  database.refreshed_for_unknown = now;
  const std::filesystem::path cache_folder = context::data_folder().value_or(std::filesystem::path());
  if (auto fresh = refresh_encyclopedia_for_unknown(lesta, cache_folder,
                                                    std::chrono::system_clock::now())) {
    database.replace(std::move(*fresh));
  }
}

}  // namespace quillfen::tanks
