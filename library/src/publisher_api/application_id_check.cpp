#include "library/src/publisher_api/application_id_check.h"

#include "library/src/tanks/encyclopedia_tanks.h"
#include "library/src/publisher_api/publisher_api.h"
#include "library/src/context/library_log.h"

#include <nlohmann/json.hpp>

namespace quillfen::publisher_api {

using tanks::encyclopedia_url;
namespace {

const char* cause_word(FailureCause cause) {
  switch (cause) {
    case FailureCause::none: return "accepted";
    case FailureCause::application_id_refused: return "refused";
    case FailureCause::request_limit: return "request limit exceeded";
    case FailureCause::api_unreachable: return "api unreachable";
    default: return "api error";
  }
}

FailureCause ask(bool lesta, const std::string& application_id, std::chrono::milliseconds limit) {
  net::HttpClientOptions options;
  options.total_limit = limit;
  options.user_agent = api_user_agent;
  auto client = net::make_http_client(options);
  if (!client) return FailureCause::api_error;
  static constexpr char query[] = "tank_id=1&fields=tank_id";
  const std::string origin = api_origin(lesta);
  context::log_line(std::string(lesta ? "[lesta] " : "[wg] ") + "check application id: GET " +
                    encyclopedia_url(origin, application_id_mask, query));
  const net::HttpResponse response =
      client->get(encyclopedia_url(origin, query_value(application_id), query));
  if (response.outcome != net::HttpOutcome::ok) return cause_of_failed_request(response.outcome);
  const auto answer = nlohmann::json::parse(response.body, nullptr, false);
  const nlohmann::json* status = find_member(answer, "status");
  if (status != nullptr && *status == "ok") return FailureCause::none;
  if (status == nullptr) return FailureCause::api_error;  // not JSON, or not the API
  return cause_of_error_answer(answer);
}

}  // namespace

FailureCause check_application_id(bool lesta, const std::string& application_id,
                                  std::chrono::milliseconds limit) {
  if (application_id.empty()) return FailureCause::no_application_id;
  try {
    const FailureCause cause = ask(lesta, application_id, limit);
    context::log_line(std::string(lesta ? "[lesta] " : "[wg] ") + "application id " +
                      cause_word(cause));
    return cause;
  } catch (...) {
    return FailureCause::api_error;
  }
}

}  // namespace quillfen::publisher_api
