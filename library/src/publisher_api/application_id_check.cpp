/*
 * Checks an application id by sending one request through a freshly made client and turning the
 * result into a FailureCause. check_application_id handles the empty id, the log prefix and
 * exceptions; ask does the request and reads the answer. The outcome is logged after ask returns,
 * so it follows the GET line when there is one.
 */
#include "library/src/publisher_api/application_id_check.h"

#include "library/src/publisher_api/publisher_api.h"
#include "library/src/context/library_log.h"

#include <nlohmann/json.hpp>

namespace quillfen::publisher_api {
namespace {

// Words for the log only. Causes without a case of their own, such as api_error, share the
// default.
const char* cause_word(FailureCause cause) {
  switch (cause) {
    case FailureCause::none: return "accepted";
    case FailureCause::application_id_refused: return "refused";
    case FailureCause::request_limit: return "request limit exceeded";
    case FailureCause::api_unreachable: return "api unreachable";
    default: return "api error";
  }
}

// Adds the id as given, so the caller chooses its form: the mask for the log line, the query_value
// result for the request itself.
std::string encyclopedia_url(const ApiTarget& target, std::string_view application_id,
                             std::string_view query) {
  return target.origin + std::string(target.publisher->encyclopedia_path) +
         "?application_id=" + std::string(application_id) + "&" + std::string(query);
}

FailureCause ask(const ApiTarget& target, const std::string& prefix,
                 const std::string& application_id, std::chrono::milliseconds limit) {
  if (!target.make_http_client) return FailureCause::api_error;
  net::HttpClientOptions options;
  options.total_limit = limit;
  options.user_agent = api_user_agent;
  auto client = target.make_http_client(options);
  if (!client) return FailureCause::api_error;
  static constexpr char query[] = "tank_id=1&fields=tank_id";
  context::log_line(prefix + "check application id: GET " +
                    encyclopedia_url(target, application_id_mask, query));
  const net::HttpResponse response =
      client->get(encyclopedia_url(target, query_value(application_id), query));
  if (response.outcome != net::HttpOutcome::ok) return cause_of_failed_request(response.outcome);
  // With exceptions turned off, a body that is not JSON gives a discarded value instead of
  // throwing.
  const auto answer = nlohmann::json::parse(response.body, nullptr, false);
  const nlohmann::json* status = find_member(answer, "status");
  if (status != nullptr && *status == "ok") return FailureCause::none;
  // This must come before cause_of_error_answer, which is meant for answers that do have a status
  // other than "ok".
  if (status == nullptr) return FailureCause::api_error;  // not JSON, or not the API
  return cause_of_error_answer(answer);
}

}  // namespace

FailureCause check_application_id(const ApiTarget& target, const std::string& application_id,
                                  std::chrono::milliseconds limit) {
  // Returns before anything is logged or sent.
  if (application_id.empty()) return FailureCause::no_application_id;
  // Anything thrown while building strings, sending or logging becomes api_error, and then the
  // outcome line may be missing from the log.
  try {
    const std::string prefix = "[" + std::string(target.publisher->name) + "] ";
    const FailureCause cause = ask(target, prefix, application_id, limit);
    context::log_line(prefix + "application id " + cause_word(cause));
    return cause;
  } catch (...) {
    return FailureCause::api_error;
  }
}

}  // namespace quillfen::publisher_api
