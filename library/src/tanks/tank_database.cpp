/*
 * Loads a publisher's tank list, from a configured base or from the encyclopedia, and answers
 * lookups from it on several threads. A finished list is an immutable map behind a shared pointer;
 * a refresh swaps the pointer, and a reader keeps the map it already took. Loads and refreshes
 * hold load_mutex_ for their whole length, network included, while readers hold list_mutex_ only
 * to copy the pointer. Several databases can load in parallel with their log lines still written
 * in order.
 */
#include "library/src/tanks/tank_database.h"

#include "library/src/tanks/encyclopedia_tanks.h"
#include "library/src/context/library_log.h"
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

// Nothing when no tank data could be had yet; see the header.
std::optional<TankMap> load_tank_list(const TankSource& source) {
  // A failed download comes back as an empty map, which is still a value, so load() counts it as
  // done. Only the encyclopedia branch can return nothing and leave the next load free to try
  // again.
  if (!source.tanks_db_base.empty()) return download_tank_list(source);
  return load_encyclopedia_tanks(source, source.now());
}

// Members other than the four read here, such as nation, are passed over. A required member that
// is missing or of the wrong type gives nothing, which in turn refuses the whole list.
std::optional<TankInfo> entry_from_json(const nlohmann::json& value) {
  if (!value.is_object()) return std::nullopt;
  const auto level = value.find("level");
  const auto short_name = value.find("short");
  const auto tank_class = value.find("class");
  if (level == value.end() || short_name == value.end() || tank_class == value.end()) {
    return std::nullopt;
  }
  TankInfo info;
  // The JSON parser stores 10 as unsigned, -1 as signed and 10.0 as floating point, so only the
  // first passes. A document built in code from a signed int would be refused too, even when the
  // number is positive.
  if (level->is_number_unsigned()) {
    const auto number = level->get<std::uint64_t>();
    // Tested before the cast, which would otherwise turn 256 into level 0.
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

// Leading zeros are accepted, so "7" and "007" both give 7.
std::optional<std::uint16_t> tank_id_from_name(const std::string& name) {
  if (name.empty()) return std::nullopt;
  for (char c : name) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  unsigned value = 0;
  const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), value);
  // A digit run too long for unsigned is reported by from_chars as an error; 70000 fits there and
  // is caught by the 65535 limit.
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

// An empty object gives an empty map, which is a valid list and not a failure.
std::optional<TankMap> tank_list_from_json(const nlohmann::json& document) {
  try {
    if (!document.is_object()) return std::nullopt;
    TankMap tanks;
    for (const auto& [name, value] : document.items()) {
      const auto id = tank_id_from_name(name);
      if (!id) return std::nullopt;
      auto entry = entry_from_json(value);
      if (!entry) return std::nullopt;
      // Two spellings of one id do not clash. The library walks members in sorted name order, so
      // "007" is stored first and "7" then overwrites it.
      tanks[*id] = std::move(*entry);
    }
    return tanks;
  } catch (...) {
    return std::nullopt;
  }
}

// Log lines use `shown` and not `url`, so a caller whose URL carries an application id can pass a
// masked form.
std::optional<std::string> fetch_tank_data(const publisher_api::HttpClientFactory& make_client,
                                           const std::string& url, const std::string& shown) {
  context::log_line("[tank_db] fetch " + shown);
  net::HttpClientOptions options;
  options.total_limit = 6s;
  options.user_agent = "Quillfen/1.0 tank_db fetch";
  // An empty factory is treated like one that returns no client.
  auto client = make_client ? make_client(options) : nullptr;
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
  // The body is a member and not a whole local variable, so without the explicit move it would be
  // copied.
  return std::move(response.body);
}

TankMap download_tank_list(const TankSource& source) {
  const publisher_api::Publisher& publisher = *source.api.publisher;
  // Every failure, exceptions included, ends here, so callers cannot tell a failed download from
  // an empty list except by the log.
  const auto give_up = [&publisher] {
    context::log_line("[tank_db] remote " + std::string(publisher.display_name) +
                      " load failed; using empty DB");
    return TankMap{};
  };
  try {
    const std::string url = source.tanks_db_base + "/" + std::string(publisher.tank_list_file);
    const auto body = fetch_tank_data(source.api.make_http_client, url, url);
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

void load_tank_databases(const std::vector<TankLoad>& loads) {
  if (loads.empty()) return;
  // All lists download at once. Each later load keeps its log lines until the
  // earlier ones are done, so the log reads as if one loaded after the other.
  std::vector<std::vector<std::string>> held(loads.size());
  // A default-constructed thread is not joinable. That marks the loads whose thread could not be
  // started, and index 0, which gets none.
  std::vector<std::thread> threads(loads.size());
  for (std::size_t i = 1; i < loads.size(); ++i) {
    try {
      // Each thread writes only its own element of `held`, and that is read after the join, so no
      // lock is needed.
      threads[i] = std::thread([&loads, &held, i] {
        context::LogCapture capture;
        // An exception leaving a thread's function would end the program.
        try {
          loads[i].database->load(loads[i].source);
        } catch (...) {
          // Only allocation throws here; the database stays unloaded.
        }
        held[i] = capture.take();
      });
    } catch (...) {
      // No thread to be had: this list loads after the others, in its turn.
    }
  }
  const auto in_own_log = [&loads](std::size_t i, const auto& work) {
    if (loads[i].log == nullptr) return work();
    const context::ScopedLogSink sink(*loads[i].log);
    work();
  };
  in_own_log(0, [&] { loads[0].database->load(loads[0].source); });
  // Joins in index order: if load 2 finishes before load 1, its lines wait in `held` until those
  // of load 1 are written.
  for (std::size_t i = 1; i < loads.size(); ++i) {
    if (threads[i].joinable()) {
      threads[i].join();
      in_own_log(i, [&] { context::write_log_lines(held[i]); });
    } else {
      in_own_log(i, [&] { loads[i].database->load(loads[i].source); });
    }
  }
}

// The caller shares ownership of the map, so it stays valid after the lock is gone and after a
// later replace(). The acquire pairs with the release in load(): whoever sees loaded_ true also
// finds list_ set.
std::shared_ptr<const TankMap> TankDatabase::loaded_list() const {
  if (!loaded_.load(std::memory_order_acquire)) return nullptr;
  const std::lock_guard<std::mutex> lock(list_mutex_);
  return list_;
}

// The map is wrapped before the lock is taken, so readers are not held up by that allocation. Both
// callers hold load_mutex_, which keeps replacements from overtaking each other.
void TankDatabase::replace(TankMap list) {
  auto fresh = std::make_shared<const TankMap>(std::move(list));
  const std::lock_guard<std::mutex> lock(list_mutex_);
  list_ = std::move(fresh);
}

void TankDatabase::load(const TankSource& source) {
  // A second caller waits here through the first one's download and then finds loaded_ set.
  const std::lock_guard<std::mutex> lock(load_mutex_);
  if (loaded_.load(std::memory_order_acquire)) return;
  std::optional<TankMap> tanks = load_tank_list(source);
  if (!tanks) return;
  // The list has to be in place before the flag, since readers take the flag as proof that there
  // is one.
  replace(std::move(*tanks));
  loaded_.store(true, std::memory_order_release);
}

void TankDatabase::begin_loading() {
  const std::lock_guard<std::mutex> lock(loading_mutex_);
  ++loads_running_;
}

void TankDatabase::end_loading() {
  {
    const std::lock_guard<std::mutex> lock(loading_mutex_);
    --loads_running_;
  }
  // Notified after the lock is released, so a woken waiter does not run straight into it.
  loading_changed_.notify_all();
}

void TankDatabase::wait_for_loading() {
  std::unique_lock<std::mutex> lock(loading_mutex_);
  // With no load announced the count is 0 and this returns at once. That is why begin_loading has
  // to come before the loading thread starts: announced from inside it, the load could be missed.
  loading_changed_.wait(lock, [this] { return loads_running_ <= 0; });
}

std::optional<TankInfo> TankDatabase::lookup(std::uint16_t tank_id) const {
  const auto tanks = loaded_list();
  if (tanks == nullptr) return std::nullopt;
  const auto it = tanks->find(tank_id);
  if (it == tanks->end()) return std::nullopt;
  // A copy, so the result does not depend on the map surviving a refresh.
  return it->second;
}

std::vector<std::uint16_t> TankDatabase::test_tank_ids() const {
  std::vector<std::uint16_t> ids;
  const auto tanks = loaded_list();
  if (tanks == nullptr) return ids;
  // std::map iterates in key order, which gives the ascending ids without a sort.
  for (const auto& [id, info] : *tanks) {
    if (info.test_tank) ids.push_back(id);
  }
  return ids;
}

void TankDatabase::refresh_for_unknown(const std::vector<std::uint16_t>& tank_ids,
                                       const TankSource& source) {
  // Only the encyclopedia's list is refreshed; a configured list is ours to update.
  if (!source.tanks_db_base.empty()) return;
  {
    const auto tanks = loaded_list();
    if (tanks == nullptr) return;  // not loaded: the next load fetches anyway
    // Checked before load_mutex_ is taken, so a battle with only known tanks does not wait for a
    // refresh in progress. An empty id list counts as all known.
    if (std::all_of(tank_ids.begin(), tank_ids.end(),
                    [&tanks](std::uint16_t id) { return tanks->count(id) != 0; })) {
      return;
    }
  }
  // Of two threads that miss the same tank, the second waits here, then finds the stamp just set
  // and leaves.
  const std::lock_guard<std::mutex> lock(load_mutex_);
  // The cache keeps the day's stamp across program starts; this one holds without
  // a cache folder.
  const auto now = std::chrono::steady_clock::now();
  if (refreshed_for_unknown_ && now - *refreshed_for_unknown_ < tank_cache_max_age) return;
  // Set before asking, so a failed try uses up the day as well; the old list then stays in place.
  refreshed_for_unknown_ = now;
  if (auto fresh = refresh_encyclopedia_for_unknown(source, source.now())) {
    replace(std::move(*fresh));
  }
}

}  // namespace quillfen::tanks
