// Contexts of the export library made the way a test needs them: the API at a
// stand-in, the test's own application ids, and the log where LibraryLogCapture
// reads it. Nothing is read from the environment.
#pragma once

#include "library/src/context/context_handle.h"
#include "library/src/publisher_api/publisher.h"

#include <filesystem>
#include <optional>
#include <string>
#include <utility>

namespace quillfen::test {

struct TestContextSettings {
  std::string api_base;
  // As if set in the environment (wins over the player's); nothing: not set.
  std::optional<std::string> application_ids;
  std::string tanks_db_base;
  int requests_per_second = context::default_api_requests_per_second;
  std::filesystem::path data_folder;  // tank caches; empty: none
};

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
