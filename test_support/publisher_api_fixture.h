// Shared set-up of the tests that talk to the stand-in publisher API: targets
// whose origin is a fresh stand-in session, with eight Wargaming and five Lesta
// test application ids, one request limiter for the whole test, the library log
// captured and pauses recorded instead of slept. No setting of the environment
// is involved: the steps get everything from the target.
#pragma once

#include "library/src/net/http_client.h"
#include "library/src/publisher_api/api_request_runner.h"
#include "library/src/publisher_api/api_target.h"
#include "library/src/publisher_api/api_timing.h"
#include "library/src/publisher_api/publisher.h"
#include "library/src/publisher_api/request_limiter.h"
#include "library/src/publisher_api/statistics_client.h"
#include "library/src/publisher_api/step_result.h"
#include "library/src/publisher_api/tester_check.h"
#include "library/src/export/player_record.h"

#include "test_support/library_log_capture.h"
#include "test_support/standin_api.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace quillfen::publisher_api {

// "1000,1001,...": the account ids from `first` to `last`, as the API takes them.
inline std::string id_range(std::uint32_t first, std::uint32_t last) {
  std::string ids = std::to_string(first);
  for (std::uint32_t id = first + 1; id <= last; ++id) ids += "," + std::to_string(id);
  return ids;
}

class PublisherApiTest : public ::testing::Test {
 protected:
  test::StandinApi api;
  test::LibraryLogCapture log;
  RequestLimiter limiter;  // outlives every runner of the test
  std::vector<long long> pauses_ms;
  ApiTiming timing{std::chrono::milliseconds(2000)};

  // The publisher's API on `server` (the fixture's own session when none is
  // named): wg0..wg7 or ls0..ls4, the export's default limits, the real HTTP
  // client and the pause recorder.
  ApiTarget target(const Publisher& publisher) { return target(publisher, api); }
  ApiTarget target(const Publisher& publisher, const test::StandinApi& server) {
    ApiTarget made;
    made.publisher = &publisher;
    made.origin = server.base_url();
    made.application_ids = &publisher == &lesta()
                               ? std::vector<std::string>{"ls0", "ls1", "ls2", "ls3", "ls4"}
                               : std::vector<std::string>{"wg0", "wg1", "wg2", "wg3",
                                                          "wg4", "wg5", "wg6", "wg7"};
    made.limiter = &limiter;
    made.make_http_client = &net::make_http_client;
    made.pause = [this](std::chrono::milliseconds pause) { pauses_ms.push_back(pause.count()); };
    return made;
  }

  // The statistics step alone, with the fixture's timing: its requests, log lines
  // and result as the export's combined step has them before the tester check.
  StepResult statistics_step(PlayersList& list, const ApiTarget& on) const {
    PlannedRequests plan;
    if (StepResult planned = plan_statistics(list, on, timing, plan); !planned) return planned;
    const auto client = make_api_client(on);
    if (!client) return StepResult::failure("no HTTP client");
    ApiRequestRunner runner(*client, on);
    for (const ApiRequest& request : plan.requests) runner.add(request);
    return apply_statistics(list, *on.publisher, plan, runner, 0);
  }

  // The tester check alone, with the fixture's timing and the given test tanks.
  void tester_check_step(PlayersList& list, const ApiTarget& on,
                         const std::vector<std::uint16_t>& test_tanks) const {
    TesterCheckPlan plan;
    plan_tester_check(list, on, test_tanks, timing, plan);
    const auto client = make_api_client(on);
    ASSERT_TRUE(client);
    ApiRequestRunner runner(*client, on);
    for (const ApiRequest& request : plan.requests.requests) runner.add(request);
    apply_tester_check(list, *on.publisher, plan, runner, 0);
  }

  // `count` records with account ids first, first + 1, ...
  static PlayersList players(std::size_t count, std::uint32_t first = 1000) {
    PlayersList list(count);
    for (std::size_t i = 0; i < count; ++i) list[i].account_id = first + static_cast<std::uint32_t>(i);
    return list;
  }

  bool logged(const std::string& line) const {
    const auto lines = log.lines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
};

}  // namespace quillfen::publisher_api
