/*
 * Looks settings up in the environment first and falls back to the text built into the program,
 * then hands them on as a string, an id list or a bounded number. The getters keep no copy of what
 * they read, so each call asks again. Two things are process-wide state instead: the ids the
 * player entered, under a mutex, and the region, in an atomic that only the setter changes.
 */
#include "library/src/context/settings.h"

#include "common/environment.h"

#include <quillfen/build_settings.h>

#include <atomic>
#include <mutex>
#include <string_view>

namespace quillfen::context {
namespace {

std::string setting(std::string_view name, const char* built_in) {
  if (auto value = environment_utf8(name)) return *value;
  return built_in;
}

// The ids the player entered, handed over by the front end; read by the steps of
// an export on its thread while the front end's settings menu may replace them.
std::mutex player_ids_mutex;
std::string player_ids_wg;     // guarded by player_ids_mutex
std::string player_ids_lesta;  // guarded by player_ids_mutex

std::atomic<WgRegion> wg_region{WgRegion::europe};

// The result is a view into the caller's characters, so `text` must outlive it. A text of blanks
// alone gives an empty view.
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
  // The string needs a name of its own: the loop below walks a view into it, which would dangle
  // over a temporary.
  const std::string text = setting(name, built_in);
  int value = 0;
  for (char c : trim_blanks(text)) {
    // Testing `value` before it is multiplied keeps it from overflowing: with a largest of 1000 it
    // can reach 10009 at most, and the next digit gives the fallback.
    if (c < '0' || c > '9' || value > largest) return fallback;
    value = value * 10 + (c - '0');
  }
  // Catches what the loop lets through: no digits at all, "0", and a last digit that passes the
  // limit, as in "1001", where 100 was still allowed.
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
    // Must come before the next line: `npos + 1` is 0, so nothing would be removed and the loop
    // would not end.
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  return ids;
}

std::string wg_api_base_setting() {
  return setting("QUILLFEN_WG_API_BASE", build_settings::wg_api_base);
}

std::string lesta_api_base_setting() {
  return setting("QUILLFEN_LESTA_API_BASE", build_settings::lesta_api_base);
}

void set_player_application_ids(bool lesta, const std::string& ids) {
  const std::lock_guard<std::mutex> lock(player_ids_mutex);
  (lesta ? player_ids_lesta : player_ids_wg) = ids;
}

std::vector<std::string> application_ids_setting(bool lesta) {
  const char* variable = lesta ? "QUILLFEN_LESTA_APPLICATION_IDS" : "QUILLFEN_WG_APPLICATION_IDS";
  if (auto value = environment_utf8(variable)) return split_id_list(*value);
  {
    const std::lock_guard<std::mutex> lock(player_ids_mutex);
    auto ids = split_id_list(lesta ? player_ids_lesta : player_ids_wg);
    // An entry of only commas and blanks splits to nothing and so counts as not entered.
    if (!ids.empty()) return ids;
  }
  return split_id_list(lesta ? build_settings::lesta_application_ids
                             : build_settings::wg_application_ids);
}

void set_wg_region_setting(WgRegion region) { wg_region.store(region); }

WgRegion wg_region_setting() { return wg_region.load(); }

WgRegion wg_region_named(std::string_view name) {
  if (name == "na") return WgRegion::north_america;
  if (name == "asia") return WgRegion::asia;
  return WgRegion::europe;
}

std::string tanks_db_base_setting() {
  std::string base = setting("QUILLFEN_TANKS_DB_BASE", build_settings::tanks_db_base);
  // The file URL is base + "/tanks_....json"; a configured trailing slash would
  // otherwise double it.
  if (!base.empty() && base.back() == '/') base.pop_back();
  // Only one slash goes: a base ending in "//" still ends in "/".
  return base;
}

int api_requests_per_second_setting() {
  return whole_number_setting("QUILLFEN_API_REQUESTS_PER_SECOND",
                              build_settings::api_requests_per_second, 1000,
                              default_api_requests_per_second);
}

int api_requests_in_flight_setting() {
  return whole_number_setting("QUILLFEN_API_REQUESTS_IN_FLIGHT",
                              build_settings::api_requests_in_flight, 64,
                              default_api_requests_in_flight);
}

}  // namespace quillfen::context
