#include "library/src/publisher_api/failure_cause.h"

#include <nlohmann/json.hpp>

#include <string>

namespace quillfen::publisher_api {

FailureCause cause_of_error_answer(const nlohmann::json& answer) {
  if (!answer.is_object()) return FailureCause::api_error;
  const auto error = answer.find("error");
  if (error == answer.end() || !error->is_object()) return FailureCause::api_error;
  const auto message = error->find("message");
  if (message == error->end() || !message->is_string()) return FailureCause::api_error;
  const std::string& text = message->get_ref<const std::string&>();
  // The publishers' codes for an id they will not serve; a standalone id is never
  // bound to an address, but a server application's id used here would be.
  if (text == "INVALID_APPLICATION_ID" || text == "APPLICATION_IS_BLOCKED" ||
      text == "APPLICATION_ID_NOT_SPECIFIED" || text == "INVALID_IP_ADDRESS") {
    return FailureCause::application_id_refused;
  }
  if (text == "REQUEST_LIMIT_EXCEEDED") return FailureCause::request_limit;
  return FailureCause::api_error;
}

FailureCause cause_of_failed_request(net::HttpOutcome last_outcome) {
  return last_outcome == net::HttpOutcome::network_failure ? FailureCause::api_unreachable
                                                           : FailureCause::api_error;
}

}  // namespace quillfen::publisher_api
