// Contexts of the export library made the way a test needs them: the API at a
// stand-in, the test's own application ids, and the log where LibraryLogCapture
// reads it. Nothing is read from the environment.
#pragma once

#include "library/src/context/context_handle.h"
#include "library/src/publisher_api/publisher.h"

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quillfen::test {

struct TestContextSettings {
  std::string api_base;
  // As if set in the environment (wins over the player's); nothing: not set.
  std::optional<std::string> application_ids;
  std::string tanks_db_base;
  int requests_per_second = context::default_api_requests_per_second;
  std::filesystem::path data_folder;  // tank caches; empty: none
};

// Where one publisher's tank data loads from in a test: `origin` asked with `ids`
// through the real HTTP client and the test's `limiter`; no cache, no tank-list
// base, the system clock. Tests set the rest.
inline tanks::TankSource make_test_tank_source(const publisher_api::Publisher& publisher,
                                               publisher_api::RequestLimiter& limiter,
                                               std::string origin = {},
                                               std::vector<std::string> ids = {}) {
  tanks::TankSource made;
  made.api.publisher = &publisher;
  made.api.origin = std::move(origin);
  made.api.application_ids = std::move(ids);
  made.api.limiter = &limiter;
  made.api.make_http_client = &net::make_http_client;
  made.now = [] { return std::chrono::system_clock::now(); };
  return made;
}

inline context::ContextHandle make_test_context(const publisher_api::Publisher& publisher,
                                                const TestContextSettings& chosen,
                                                context::Environment environment = {}) {
  context::Settings settings;
  settings.api_base = chosen.api_base;
  if (chosen.application_ids) {
    settings.application_ids_from_environment = context::split_id_list(*chosen.application_ids);
  }
  settings.tanks_db_base = chosen.tanks_db_base;
  settings.requests_per_second = chosen.requests_per_second;
  settings.data_folder = chosen.data_folder;
  context::Environment real = context::real_environment(settings);
  if (!environment.make_http_client) environment.make_http_client = real.make_http_client;
  if (!environment.now) environment.now = real.now;
  if (!environment.log) environment.log = context::log_file_of_the_moment();
  return context::make_context(publisher, std::move(settings), std::move(environment));
}

}  // namespace quillfen::test
