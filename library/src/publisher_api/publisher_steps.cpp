/*
 * Runs the statistics, the optional tank statistics and the tester check over one shared request
 * runner. Requests are planned and added in that order, then the answers are applied in the same
 * order, so the network work overlaps while records and log lines keep a fixed sequence. The
 * public functions wrap this in a catch, so a caller gets a StepResult instead of an exception.
 */
#include "library/src/publisher_api/publisher_steps.h"

#include "library/src/publisher_api/api_request_runner.h"
#include "library/src/publisher_api/statistics_client.h"
#include "library/src/publisher_api/tank_statistics.h"
#include "library/src/publisher_api/tester_check.h"

#include <string>

namespace quillfen::publisher_api {

using exporting::PlayersList;
namespace {

StepResult fetch_unguarded(PlayersList& players, const ApiTarget& target,
                           const AwaitTestTanks& await_test_tanks,
                           const ApiTiming& statistics_timing, const ApiTiming& tester_timing,
                           bool tank_statistics, const CancelCheck& is_cancelled) {
  // The target must carry a publisher row; the pointer is not checked here, nor in the catch
  // below.
  const Publisher& publisher = *target.publisher;
  const auto cancelled = [] {
    return StepResult::failure("the export was cancelled", FailureCause::cancelled);
  };
  // Planned before a client exists, so a roster or target that cannot be planned fails without any
  // network setup.
  PlannedRequests statistics;
  if (StepResult planned = plan_statistics(players, target, statistics_timing, statistics);
      !planned) {
    return planned;
  }
  auto client = make_api_client(target);
  if (!client) {
    return StepResult::failure(std::string(publisher.name) + " api client builder failed",
                               FailureCause::api_error);
  }
  // Declared after the client: its helper threads end before the client goes.
  ApiRequestRunner runner(*client, target);
  if (is_cancelled) runner.watch_for_cancel(is_cancelled);
  if (runner.cancelled()) return cancelled();
  for (const ApiRequest& request : statistics.requests) runner.add(request);
  TankStatisticsPlan tanks;
  if (tank_statistics) plan_tank_statistics(players, target, tester_timing, tanks);
  // The apply functions find their answers by position in the order of adding. With 250 players
  // there are 3 statistics requests at 0 to 2; without tank statistics the tester requests then
  // start at 3.
  const std::size_t first_tank = statistics.requests.size();
  for (const ApiRequest& request : tanks.requests.requests) runner.add(request);
  const std::size_t first_tester = first_tank + tanks.requests.requests.size();
  // The tester requests need only the account ids and the test tanks.
  TesterCheckPlan testers;
  // Waiting for the test tanks may take long and changes the records, so cancellation is checked
  // right before it and again before tester requests are added.
  if (runner.cancelled()) return cancelled();
  plan_tester_check(players, target, await_test_tanks(players), tester_timing, testers);
  if (runner.cancelled()) return cancelled();
  for (const ApiRequest& request : testers.requests.requests) runner.add(request);

  StepResult result = apply_statistics(players, publisher, statistics, runner, 0);
  // Asked before the result is looked at, so a cancelled export reports `cancelled` and not
  // whatever failure the abandoned requests led to.
  if (runner.cancelled()) return cancelled();
  if (!result) {
    // Keeps requests still queued, tester ones included, from being sent once the statistics have
    // failed.
    runner.stop();
    return result;
  }
  // Neither this nor the tester check contributes to the result: once the statistics are applied,
  // only cancellation can still turn success into failure.
  if (tank_statistics) apply_tank_statistics(players, publisher, tanks, runner, first_tank);
  if (runner.cancelled()) return cancelled();
  apply_tester_check(players, publisher, testers, runner, first_tester);
  if (runner.cancelled()) return cancelled();
  return StepResult::success();
}

}  // namespace

StepResult fetch_statistics_and_mark_testers(PlayersList& players, const ApiTarget& target,
                                             const AwaitTestTanks& await_test_tanks,
                                             bool tank_statistics,
                                             const CancelCheck& is_cancelled) {
  return fetch_statistics_and_mark_testers(players, target, await_test_tanks, statistics_timing(),
                                           tester_check_timing(), tank_statistics, is_cancelled);
}

StepResult fetch_statistics_and_mark_testers(PlayersList& players, const ApiTarget& target,
                                             const AwaitTestTanks& await_test_tanks,
                                             const ApiTiming& statistics_timing,
                                             const ApiTiming& tester_timing,
                                             bool tank_statistics,
                                             const CancelCheck& is_cancelled) {
  // By the time the catch runs, unwinding has destroyed the runner and then the client. Records
  // changed before the throw are not rolled back.
  try {
    return fetch_unguarded(players, target, await_test_tanks, statistics_timing, tester_timing,
                           tank_statistics, is_cancelled);
  } catch (...) {
    // Only allocation (or a thread that cannot start) throws on this path.
    return StepResult::failure(std::string(target.publisher->name) + " api retries exhausted",
                               FailureCause::api_error);
  }
}

}  // namespace quillfen::publisher_api
