// Whether the publisher's API accepts an application id, asked with one cheap
// request (the encyclopedia entry of a single tank, one field), so that the
// player learns at once whether a typed id works.
#pragma once

#include "library/src/publisher_api/failure_cause.h"

#include <chrono>
#include <string>

namespace quillfen::publisher_api {

// none when the API answered "ok"; no_application_id for an empty id;
// application_id_refused, request_limit, api_unreachable or api_error otherwise.
// One attempt, no retries: the player is waiting and can simply try again. The
// log line shows the URL with the id masked.
FailureCause check_application_id(bool lesta, const std::string& application_id,
                                  std::chrono::milliseconds limit = std::chrono::seconds(8));

}  // namespace quillfen::publisher_api
