// How long the publisher-API steps wait for each request and between attempts.
// The export uses the defaults; tests shorten the limit and record the pauses.
#pragma once

#include <chrono>
#include <functional>

namespace quillfen::publisher_api {

struct ApiTiming {
  // Total time for one request (sending, waiting for and reading the response).
  std::chrono::milliseconds request_limit{8000};
  // Called for the pause after a failed attempt (tests record the pauses); empty,
  // the export waits itself, and stops waiting when the export no longer needs
  // the answer.
  std::function<void(std::chrono::milliseconds)> pause;
};

// 8 s per request, the export's own pauses.
ApiTiming statistics_timing();
// 10 s per request, the export's own pauses.
ApiTiming tester_check_timing();

}  // namespace quillfen::publisher_api
