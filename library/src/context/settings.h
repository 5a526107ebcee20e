// The settings of one context, read from the environment in one place
// (settings_from_environment) when a context is made from it; tests make them
// directly. Each value is ours to choose: a build-time default (CMake cache value
// of the same name) that the environment variable of the same name replaces. A
// variable that is set wins even when it is empty, so that a test or a user can
// switch a built-in value off.
#pragma once

#include "library/src/publisher_api/publisher.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace quillfen::context {

inline constexpr int default_api_requests_per_second = 10;
inline constexpr int default_api_requests_in_flight = 8;

struct Settings {
  // The publisher's API base (its row's api_base_variable); empty: none, and a
  // publisher with regional hosts asks the chosen region's host.
  std::string api_base;
  // The application ids of the row's application_ids_variable when it is set
  // (even empty: it then switches every id off). It wins over the ids the player
  // enters, which win over `built_in_application_ids`.
  std::optional<std::vector<std::string>> application_ids_from_environment;
  std::vector<std::string> built_in_application_ids;
  // QUILLFEN_TANKS_DB_BASE: base URL of the tank lists with test flags, without a
  // trailing slash. Empty: the tank data comes from the publisher's encyclopedia.
  std::string tanks_db_base;
  // QUILLFEN_API_REQUESTS_PER_SECOND: requests per second and application id, a
  // whole number from 1 to 1000; anything else counts as the published 10.
  int requests_per_second = default_api_requests_per_second;
  // QUILLFEN_API_REQUESTS_IN_FLIGHT: requests one export keeps in flight, 1 to 64;
  // anything else counts as 8.
  int requests_in_flight = default_api_requests_in_flight;
  // %LOCALAPPDATA%\Quillfen: the log file and the tank caches. Empty: neither.
  std::filesystem::path data_folder;
};

Settings settings_from_environment(const publisher_api::Publisher& publisher);

// Splits a comma-separated list as the application-id settings are read: blanks
// around each id trimmed, empty entries dropped.
std::vector<std::string> split_id_list(const std::string& text);

// QUILLFEN_TANKS_DB_BASE with its trailing slash removed.
std::string tanks_db_base_setting();

}  // namespace quillfen::context
