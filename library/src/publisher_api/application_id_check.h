// Whether the publisher's API accepts an application id, asked with one cheap
// request (the encyclopedia entry of a single tank, one field), so that the
// player learns at once whether a typed id works.
#pragma once

#include "library/src/publisher_api/api_target.h"
#include "library/src/publisher_api/failure_cause.h"

#include <chrono>
#include <string>

namespace quillfen::publisher_api {

// Asks `target`'s origin (its row's encyclopedia_path) with a client from its
// factory; its own application ids, limiter and pause hook play no part.
// none when the API answered "ok"; no_application_id for an empty id;
// application_id_refused, request_limit, api_unreachable or api_error otherwise
// (api_error too when no client can be built). One attempt, no retries: the
// player is waiting and can simply try again. The log lines, prefixed with the
// row's name, show the URL with the id masked and the outcome.
FailureCause check_application_id(const ApiTarget& target, const std::string& application_id,
                                  std::chrono::milliseconds limit = std::chrono::seconds(8));

}  // namespace quillfen::publisher_api
