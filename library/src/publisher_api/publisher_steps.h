// The export's two publisher-API steps together: statistics (all or nothing) and
// the tester check (best effort), with the requests of both in flight at once
// from the moment the roster is known.
//
// The test tanks may not be known yet when the statistics requests go out: the
// tank data may still be loading. `await_test_tanks` runs once they are out; it
// waits for the tank data, completes the records with it and returns the test
// tanks. The tester requests start after it.
//
// With `tank_statistics`, the requests of tank_statistics.h go out right behind the
// statistics ones: they need only the roster, not the tank data. Their answers
// are applied after the statistics and before the tester check, so a failed
// tester check (which stops the runner) never costs them.
//
// With `is_cancelled`, the caller's thread asks it while it waits for answers and
// before each step; once it answers yes, the requests in flight are abandoned,
// nothing more is sent, the records are left as they are and the result's cause
// is `cancelled`.
//
// Everything about the API comes from `target`: the publisher's row, the origin,
// the application ids, the request limits, the limiter, the HTTP client factory
// and the pause hook. No setting is read here.
//
// Contract: the same requests, records, log lines (in the same order) and result
// as running the statistics step alone and then the tester check alone (without
// tank statistics): each step's log lines stay together, its requests in its own
// order. When the statistics fail, the tester check writes nothing, and of its
// requests only those already in flight were sent. Without a client (the target's
// factory builds none) the result is "<name> api client builder failed" and no
// request is sent.
#pragma once

#include "library/src/publisher_api/api_request_runner.h"
#include "library/src/publisher_api/api_target.h"
#include "library/src/publisher_api/api_timing.h"
#include "library/src/export/player_record.h"
#include "library/src/publisher_api/step_result.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace quillfen::publisher_api {

using exporting::PlayersList;

using AwaitTestTanks = std::function<std::vector<std::uint16_t>(PlayersList&)>;

// With the default timings (statistics_timing, tester_check_timing; the tank
// statistics take the tester check's).
StepResult fetch_statistics_and_mark_testers(PlayersList& players, const ApiTarget& target,
                                             const AwaitTestTanks& await_test_tanks,
                                             bool tank_statistics = false,
                                             const CancelCheck& is_cancelled = {});

StepResult fetch_statistics_and_mark_testers(PlayersList& players, const ApiTarget& target,
                                             const AwaitTestTanks& await_test_tanks,
                                             const ApiTiming& statistics_timing,
                                             const ApiTiming& tester_timing,
                                             bool tank_statistics = false,
                                             const CancelCheck& is_cancelled = {});

}  // namespace quillfen::publisher_api
