// Why a step that talks to a publisher's web API failed, in the few kinds a player
// can act on. The numbers are those of the public header's QUILLFEN_FAILURE_*
// values, so the C entry points pass them on unchanged.
#pragma once

#include "library/src/net/http_client.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>

namespace quillfen::publisher_api {

enum class FailureCause : std::int32_t {
  none = 0,
  other = 1,                   // the recording, the output file, anything not below
  no_application_id = 2,       // nothing configured for the publisher
  application_id_refused = 3,  // the API refused the id (invalid, blocked)
  request_limit = 4,           // the API's request limit was exceeded
  api_unreachable = 5,         // no answer at all: no network, refused, time-out
  api_error = 6,               // the API answered, but with 5xx, garbage or a fault
  cancelled = 7,               // the caller abandoned the export
};

// The cause named by an answer whose `status` is not "ok": its error.message
// (INVALID_APPLICATION_ID and the like: refused; REQUEST_LIMIT_EXCEEDED: limit);
// anything else, SOURCE_NOT_AVAILABLE included, is an API error.
FailureCause cause_of_error_answer(const nlohmann::json& answer);

// The cause when every attempt of a request failed and the last one ended so.
FailureCause cause_of_failed_request(net::HttpOutcome last_outcome);

}  // namespace quillfen::publisher_api
