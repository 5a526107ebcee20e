/*
 * Builds the request URLs and log-safe texts for a publisher's web API and runs one GET until it
 * yields a usable JSON answer. An application id goes through query_value before it stands in a
 * real URL, and account ids are cut into comma-joined batches. get_json_with_retries drives the
 * client, sorts an attempt by its outcome, and leaves waiting to the caller's hooks. Whether an
 * answer's data counts is a separate question, settled by status_accepted from the publisher's
 * row.
 */
#include "library/src/publisher_api/publisher_api.h"

#include "library/src/context/library_log.h"

#include <thread>

namespace quillfen::publisher_api {

using exporting::PlayerRecord;
using exporting::PlayersList;

std::string missing_application_ids_line(const Publisher& publisher) {
  return "[" + std::string(publisher.name) + "] no application id configured: set " +
         std::string(publisher.application_ids_variable) +
         " to a comma-separated list of application ids, enter one when Run asks for it, "
         "or set the CMake cache value of the same name";
}

// Inserts its texts unchanged: the origin must come without a trailing slash because the path
// brings its own, and the id must already be encoded or masked.
std::string tankstats_url(const std::string& origin, std::string_view application_id,
                          const std::string& account_ids, std::uint16_t tank_id) {
  return origin + "/wotb/account/tankstats/?application_id=" + std::string(application_id) +
         "&account_id=" + account_ids + "&tank_id=" + std::to_string(tank_id);
}

bool status_accepted(const nlohmann::json& answer, const Publisher& publisher) {
  const nlohmann::json* status = find_member(answer, "status");
  const bool is_string = status != nullptr && status->is_string();
  const bool is_ok = is_string && status->get_ref<const std::string&>() == "ok";
  switch (publisher.status_rule) {
    case StatusRule::must_be_ok: return is_ok;
    case StatusRule::fails_on_other_text: break;
  }
  // Reached only under fails_on_other_text: a missing status or the number 1 passes, "ok" passes,
  // "error" fails.
  return !is_string || is_ok;
}

std::string query_value(std::string_view text) {
  static constexpr char hex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    // Where char is signed, a byte such as 0xC3 would be negative, and shifting it would index
    // outside hex. As unsigned it gives C and 3, so "%C3"; a comma (0x2C) becomes "%2C".
    const auto byte = static_cast<unsigned char>(c);
    const bool plain = (byte >= '0' && byte <= '9') || (byte >= 'a' && byte <= 'z') ||
                       (byte >= 'A' && byte <= 'Z') || byte == '-' || byte == '_' ||
                       byte == '.' || byte == '~';
    if (plain) {
      out.push_back(c);
    } else {
      out.push_back('%');
      out.push_back(hex[byte >> 4]);
      out.push_back(hex[byte & 0x0F]);
    }
  }
  return out;
}

std::vector<std::uint32_t> account_ids_of(const PlayersList& players) {
  std::vector<std::uint32_t> accounts;
  accounts.reserve(players.size());
  for (const PlayerRecord& record : players) accounts.push_back(record.account_id);
  return accounts;
}

// The caller keeps end within the list, as accounts[i] is unchecked. An empty range gives "".
std::string joined_account_ids(const std::vector<std::uint32_t>& accounts, std::size_t begin,
                               std::size_t end) {
  std::string out;
  for (std::size_t i = begin; i < end; ++i) {
    if (i != begin) out.push_back(',');
    out += std::to_string(accounts[i]);
  }
  return out;
}

bool is_request_limit_answer(const nlohmann::json& answer) {
  const nlohmann::json* status = find_member(answer, "status");
  if (status == nullptr || !status->is_string() || status->get_ref<const std::string&>() == "ok") {
    return false;
  }
  return cause_of_error_answer(answer) == FailureCause::request_limit;
}

std::optional<nlohmann::json> get_json_with_retries(net::HttpClient& client, const std::string& url,
                                                    std::chrono::milliseconds request_limit,
                                                    const AttemptLines& lines,
                                                    const AttemptHooks& hooks,
                                                    FailureCause* failure) {
  for (int attempt = 1; attempt <= api_attempts; ++attempt) {
    if (hooks.before_attempt && !hooks.before_attempt()) return std::nullopt;
    const net::HttpResponse response = client.get_within(url, request_limit);
    // Overwritten on every attempt, so the last one decides. If before_attempt refuses the first
    // attempt, the caller's value stays untouched.
    if (failure != nullptr) *failure = cause_of_failed_request(response.outcome);
    switch (response.outcome) {
      case net::HttpOutcome::network_failure:
        context::log_line(lines.network_error(attempt));
        break;
      case net::HttpOutcome::bad_status:
        context::log_line(lines.bad_status(net::status_with_reason(response.status), attempt));
        break;
      case net::HttpOutcome::body_failure:
        break;  // retried without a log line
      case net::HttpOutcome::ok: {
        auto answer = nlohmann::json::parse(response.body, nullptr, /*allow_exceptions=*/false);
        // This break leaves the switch, not the loop, so the attempt still reaches the pause
        // below.
        if (answer.is_discarded()) break;  // not JSON: retried without a log line
        if (!is_request_limit_answer(answer)) return answer;
        // The id's budget for this second is spent: a later attempt will do.
        if (failure != nullptr) *failure = FailureCause::request_limit;
        context::log_line(lines.request_limit(attempt));
        break;
      }
    }
    if (attempt < api_attempts) {
      // The wait grows from 400 ms to 3600 ms after the ninth attempt, 18 seconds in total; the
      // tenth has no successor to wait for.
      const std::chrono::milliseconds pause(400 * attempt);
      if (hooks.pause) {
        if (!hooks.pause(pause)) return std::nullopt;
      } else {
        std::this_thread::sleep_for(pause);
      }
    }
  }
  return std::nullopt;
}

// The pointer refers into the object itself, so it is valid only while that object lives and is
// not changed.
const nlohmann::json* find_member(const nlohmann::json& object, std::string_view name) {
  if (!object.is_object()) return nullptr;
  const auto it = object.find(name);
  return it == object.end() ? nullptr : &*it;
}

}  // namespace quillfen::publisher_api
