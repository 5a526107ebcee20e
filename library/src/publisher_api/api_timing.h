// How long the publisher-API steps wait for each request. The export uses the
// defaults; tests shorten the limit. The pauses between attempts are the target's
// (api_target.h), so that a test records them in one place for every step.
#pragma once

#include <chrono>

namespace quillfen::publisher_api {

struct ApiTiming {
  // Total time for one request (sending, waiting for and reading the response).
  std::chrono::milliseconds request_limit{8000};
};

// 8 s per request.
ApiTiming statistics_timing();
// 10 s per request.
ApiTiming tester_check_timing();

}  // namespace quillfen::publisher_api
