#include "library/src/context/settings.h"

#include "common/environment.h"
#include "library/src/context/data_folder.h"

#include <quillfen/build_settings.h>

#include <string_view>

namespace quillfen::context {
namespace {

std::string setting(std::string_view name, std::string_view built_in) {
  if (auto value = environment_utf8(name)) return *value;
  return std::string(built_in);
}

std::string_view trim_blanks(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

// A whole number from 1 to `largest`, blanks around it allowed; anything else
// (signs, fractions, words, overflow) gives `fallback`.
int whole_number_setting(std::string_view name, const char* built_in, int largest,
                         int fallback) {
  const std::string text = setting(name, built_in);
  int value = 0;
  for (char c : trim_blanks(text)) {
    if (c < '0' || c > '9' || value > largest) return fallback;
    value = value * 10 + (c - '0');
  }
  return value >= 1 && value <= largest ? value : fallback;
}

}  // namespace

std::vector<std::string> split_id_list(const std::string& text) {
  std::vector<std::string> ids;
  std::string_view rest = text;
  while (true) {
    const auto comma = rest.find(',');
    const auto id = trim_blanks(rest.substr(0, comma));
    if (!id.empty()) ids.emplace_back(id);
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  return ids;
}

std::string tanks_db_base_setting() {
  std::string base = setting("QUILLFEN_TANKS_DB_BASE", build_settings::tanks_db_base);
  // The file URL is base + "/tanks_....json"; a configured trailing slash would
  // otherwise double it.
  if (!base.empty() && base.back() == '/') base.pop_back();
  return base;
}

Settings settings_from_environment(const publisher_api::Publisher& publisher) {
  Settings settings;
  settings.api_base = setting(publisher.api_base_variable, publisher.built_in_api_base);
  if (auto ids = environment_utf8(publisher.application_ids_variable)) {
    settings.application_ids_from_environment = split_id_list(*ids);
  }
  settings.built_in_application_ids =
      split_id_list(std::string(publisher.built_in_application_ids));
  settings.tanks_db_base = tanks_db_base_setting();
  settings.requests_per_second =
      whole_number_setting("QUILLFEN_API_REQUESTS_PER_SECOND",
                           build_settings::api_requests_per_second, 1000,
                           default_api_requests_per_second);
  settings.requests_in_flight =
      whole_number_setting("QUILLFEN_API_REQUESTS_IN_FLIGHT",
                           build_settings::api_requests_in_flight, 64,
                           default_api_requests_in_flight);
  settings.data_folder = data_folder().value_or(std::filesystem::path());
  return settings;
}

}  // namespace quillfen::context
