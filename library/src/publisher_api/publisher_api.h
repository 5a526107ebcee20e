// What the steps that ask a publisher's web API share (the tank data uses some
// of it too): how an id stands in a URL and in the log, the URLs of the account
// methods, how an answer's status counts, and the attempt loop of one request.
// Where the API is and which ids to use come from the caller (api_target.h).
#pragma once

#include "library/src/publisher_api/failure_cause.h"
#include "library/src/publisher_api/publisher.h"
#include "library/src/export/player_record.h"
#include "library/src/net/http_client.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillfen::publisher_api {

using exporting::PlayersList;

inline constexpr int api_attempts = 10;
inline constexpr std::size_t api_batch_size = 100;
inline constexpr char api_user_agent[] = "Quillfen by Zorvik/1.0";
// Shown in log lines instead of an application id.
inline constexpr char application_id_mask[] = "***";

// The log line that says how to configure the publisher's application ids when
// there are none (it names the row's application_ids_variable).
std::string missing_application_ids_line(const Publisher& publisher);

// An application id as it may stand in a query (percent-encoded beyond the
// characters that need no encoding).
std::string query_value(std::string_view text);

// The account ids of the records, in list order.
std::vector<std::uint32_t> account_ids_of(const PlayersList& players);

// accounts[begin, end), decimal, joined by "," without spaces.
std::string joined_account_ids(const std::vector<std::uint32_t>& accounts, std::size_t begin,
                               std::size_t end);

// An /wotb/account/tankstats/ request for the accounts (joined ids) in one tank,
// with `application_id` as it should stand in the URL (encoded, or masked for the log).
std::string tankstats_url(const std::string& origin, std::string_view application_id,
                          const std::string& account_ids, std::uint16_t tank_id);

// Whether an answer's top-level status lets its data count, by the row's
// status_rule: must_be_ok takes only the string "ok"; fails_on_other_text fails
// only on another string (a missing or non-string status is accepted).
bool status_accepted(const nlohmann::json& answer, const Publisher& publisher);

// The log lines of a failed attempt; `attempt` counts from 1.
struct AttemptLines {
  std::function<std::string(int attempt)> network_error;
  std::function<std::string(const std::string& status, int attempt)> bad_status;
  std::function<std::string(int attempt)> request_limit;  // REQUEST_LIMIT_EXCEEDED
};

// How the attempts of one request wait. Either hook returning false ends the
// attempts at once, as failed (the export no longer wants the answer).
struct AttemptHooks {
  std::function<bool()> before_attempt;                   // e.g. the per-id request limit
  std::function<bool(std::chrono::milliseconds)> pause;  // after a failed attempt
};

// True for an answer that says only that the id sent too many requests: it is
// retried like a failed attempt.
bool is_request_limit_answer(const nlohmann::json& answer);

// Up to api_attempts GETs of `url` until one answers 2xx with a body that parses
// as JSON and is not a request-limit answer, pausing 400 ms x attempt after each
// failed attempt but the last. Network errors, bad statuses and request-limit
// answers are logged with `lines`; a body that cannot be read or parsed is
// retried silently. Nothing when every attempt failed or a hook ended them; then
// `failure`, when given, receives the cause the last attempt points to.
std::optional<nlohmann::json> get_json_with_retries(net::HttpClient& client, const std::string& url,
                                                    std::chrono::milliseconds request_limit,
                                                    const AttemptLines& lines,
                                                    const AttemptHooks& hooks,
                                                    FailureCause* failure = nullptr);

// The member of `object` named `name`, or null when `object` is not an object or
// has no such member.
const nlohmann::json* find_member(const nlohmann::json& object, std::string_view name);

}  // namespace quillfen::publisher_api
