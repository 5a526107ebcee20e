// One caller's library: the publisher it talks to, that publisher's settings,
// the region and application ids the player chose, its tank data, its request
// limiter and the environment seam through which it reaches the outside world.
// Nothing of it is shared with another context, so two contexts (two
// publishers, or two stand-in APIs in a test) export side by side without
// seeing each other. The one thing they share is the disk: the log file and the
// tank caches, each named by its publisher.
#pragma once

#include "library/src/context/connection_warmer.h"
#include "library/src/context/library_log.h"
#include "library/src/context/settings.h"
#include "library/src/publisher_api/api_target.h"
#include "library/src/publisher_api/publisher.h"
#include "library/src/publisher_api/request_limiter.h"
#include "library/src/tanks/tank_database.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace quillfen::context {

// How a context reaches the outside world; tests hand in their own.
struct Environment {
  publisher_api::HttpClientFactory make_http_client;           // every request
  std::function<std::chrono::system_clock::time_point()> now;  // tank cache ages
  publisher_api::PauseHook pause;  // between attempts; empty: the export's own waits
  LogSink log;                     // every log line of the context's calls
};

// The real world: net::make_http_client, the system clock, real waits and the
// log file in `settings.data_folder`.
Environment real_environment(const Settings& settings);

class Context {
 public:
  Context(const publisher_api::Publisher& publisher, Settings settings, Environment environment);
  Context(const Context&) = delete;
  Context& operator=(const Context&) = delete;

  const publisher_api::Publisher& publisher() const { return publisher_; }
  const Settings& settings() const { return settings_; }
  const Environment& environment() const { return environment_; }

  // The region whose public host is asked when no API base is configured (for a
  // publisher with regional hosts). Europe until set. Thread-safe: the main thread
  // may change it while a worker exports; each export and each tank load reads
  // it when it starts.
  void set_region(publisher_api::Region region) { region_.store(region); }
  publisher_api::Region region() const { return region_.load(); }

  // The ids the player entered, comma-separated as the front end stores them; an
  // empty text forgets them. Thread-safe.
  void set_player_application_ids(const std::string& ids);
  // The ids in use: the environment's when it set them, else the player's, else
  // the build's.
  std::vector<std::string> application_ids() const;

  // What one export or one id check asks the API with, as things stand now.
  publisher_api::ApiTarget api_target();
  // What one tank load or refresh loads with, as things stand now.
  tanks::TankSource tank_source();

  tanks::TankDatabase& tanks() { return tanks_; }

  // The connections every API request of the context goes over, across exports:
  // one client with its pool of kept-alive connections and TLS sessions, made by
  // the environment's factory on first use. Null while it cannot be made.
  std::shared_ptr<net::HttpClient> api_connections();

  // Opens the API connections an export keeps in flight, on threads of their own
  // (connection_warmer.h), with HEAD requests to the API's origin that no
  // application id is spent on. Returns at once.
  void prepare_connection();

 private:
  const publisher_api::Publisher& publisher_;
  const Settings settings_;
  const Environment environment_;
  std::atomic<publisher_api::Region> region_{publisher_api::Region::europe};
  mutable std::mutex player_ids_mutex_;
  std::string player_ids_;  // guarded by player_ids_mutex_
  // The budget of each application id outlives an export: the requests of one
  // that was just abandoned (a new battle began) still count at the publisher
  // when the next one sends its first a moment later.
  publisher_api::RequestLimiter limiter_;
  tanks::TankDatabase tanks_;
  std::mutex connections_mutex_;
  std::shared_ptr<net::HttpClient> connections_;  // guarded by connections_mutex_
  // Declared last: its threads end before the connections they use go.
  ConnectionWarmer warmer_;
};

}  // namespace quillfen::context
