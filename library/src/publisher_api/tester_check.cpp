/*
 * Asks for every test tank which players have battles in it, and marks those players.
 * plan_tester_check lays the requests out tank by tank and batch by batch, and apply_tester_check
 * later walks the same order, takes each answer from the runner and hands it to
 * mark_testers_from_answer. Nothing in an answer is matched back to its request, so planning and
 * reading must keep the same loop order. A failure travels up as a StepResult, and
 * apply_tester_check turns it into one log line and stops the runner.
 */
#include "library/src/publisher_api/tester_check.h"

#include "library/src/publisher_api/publisher_api.h"
#include "library/src/publisher_api/step_result.h"
#include "library/src/context/library_log.h"

#include <string>

namespace quillfen::publisher_api {

using exporting::PlayerRecord;
using exporting::PlayersList;
namespace {

bool has_tank_battles(const nlohmann::json& value) {
  const nlohmann::json* all = find_member(value, "all");
  const nlohmann::json* battles = all ? find_member(*all, "battles") : nullptr;
  if (battles == nullptr) return false;
  // The JSON parser stores 3 as unsigned, -4 as signed and 2.0 as a float, so only the first kind
  // gets this far; a plain 0 does too and still gives false.
  if (battles->is_number_unsigned()) return battles->get<std::uint64_t>() > 0;
  return false;  // a negative or non-integer count marks nobody
}

std::string test_tanks_line(const Publisher& publisher, std::size_t count) {
  const std::string prefix(publisher.tester_prefix);
  if (count == 0) return prefix + std::string(publisher.no_test_tanks_text);
  return prefix + "Found " + std::to_string(count) + std::string(publisher.test_tanks_found_suffix);
}

}  // namespace

std::vector<std::size_t> tester_check_id_positions(std::size_t configured,
                                                   const Publisher& publisher) {
  // This return also keeps the modulo below from dividing by zero. With a first position of 6,
  // eight ids give positions 6 and 7, while seven ids give 6 and 0.
  if (configured == 0) return {};
  // A shorter list than the published one wraps around, as the rotations do.
  return {publisher.tester_first_id_position % configured,
          (publisher.tester_first_id_position + 1) % configured};
}

void plan_tester_check(const PlayersList& players, const ApiTarget& target,
                       const std::vector<std::uint16_t>& test_tanks, const ApiTiming& timing,
                       TesterCheckPlan& plan) {
  // The target must carry a publisher; the pointer is not checked.
  const Publisher& publisher = *target.publisher;
  // Stored before the early returns, because apply_tester_check logs the tank count from the plan
  // even when no request was planned.
  plan.test_tanks = test_tanks;
  // Rounds up: with batches of 100, 150 players give (150 + 99) / 100 = 2, and no players give 0.
  plan.batches = (players.size() + api_batch_size - 1) / api_batch_size;
  // Tested before the application ids, so an empty id list is no error when there is nothing to
  // ask.
  if (test_tanks.empty()) return;
  if (target.application_ids.empty()) {
    plan.unconfigured = true;
    return;
  }
  // The alternation of ids starts again with every tank.
  const IdRotation rotation{tester_check_id_positions(target.application_ids.size(), publisher)};
  const std::vector<std::uint32_t> accounts = account_ids_of(players);
  const BatchForm form{std::string(publisher.tester_prefix), AttemptLineStyle::without_url,
                       timing.request_limit};
  const std::string& origin = target.origin;
  for (std::uint16_t tank_id : test_tanks) {
    // Each call adds one tank's requests behind those of the tank before. With two batches per
    // tank, the second tank's requests stand at indexes 2 and 3, which is where apply_unguarded
    // looks for them.
    plan_batches(target.application_ids, accounts, rotation,
                 [&origin, tank_id](std::string_view id, const std::string& account_ids) {
                   return tankstats_url(origin, id, account_ids, tank_id);
                 },
                 form, plan.requests);
  }
}

namespace {

StepResult apply_unguarded(PlayersList& players, const Publisher& publisher,
                           const TesterCheckPlan& plan, ApiRequestRunner& runner,
                           std::size_t first) {
  const std::string prefix(publisher.tester_prefix);
  const std::string failure_prefix(publisher.tester_failure_prefix);
  if (plan.unconfigured) {
    context::log_line(missing_application_ids_line(publisher));
    return StepResult::failure(failure_prefix + ": application id not configured");
  }
  // Runs on across the tanks instead of restarting, to match the flat list of planned requests.
  std::size_t index = 0;
  for (std::uint16_t tank_id : plan.test_tanks) {
    context::log_line(prefix + "Checking tank_id=" + std::to_string(tank_id));
    for (std::size_t batch = 0; batch < plan.batches; ++batch, ++index) {
      context::log_line(plan.requests.get_lines[index]);
      // The runner may hold other requests ahead of these, so its index is shifted by first, while
      // get_lines belongs to this plan alone and starts at 0.
      const ApiAnswer answer = runner.wait(first + index);
      // Reported as success so that the caller logs no error line for a cancelled run.
      if (runner.cancelled()) return StepResult::success();  // nothing of it counts any more
      // The lines gathered during the request are written only now, which keeps the log in plan
      // order whatever order the answers arrive in.
      context::write_log_lines(answer.log_lines);
      if (!answer.json) {
        context::log_line(prefix + "Failed to get valid response for tank_id=" +
                          std::to_string(tank_id) + " after retries");
        return StepResult::failure(failure_prefix + ": retries exhausted");
      }
      if (!mark_testers_from_answer(*answer.json, publisher, tank_id, players)) {
        return StepResult::failure(failure_prefix + ": api status not ok");
      }
    }
  }
  return StepResult::success();
}

}  // namespace

void apply_tester_check(PlayersList& players, const Publisher& publisher,
                        const TesterCheckPlan& plan, ApiRequestRunner& runner, std::size_t first) {
  // An exception ends the check much like a failure, but without an error line; marks already set
  // stay.
  try {
    context::log_line(test_tanks_line(publisher, plan.test_tanks.size()));
    if (plan.test_tanks.empty()) return;
    const StepResult result = apply_unguarded(players, publisher, plan, runner, first);
    if (!result) {
      // Answers of later tanks that arrived anyway are dropped, as if never asked.
      runner.stop();
      context::log_line(std::string(publisher.tester_prefix) + "Error: " + result.message);
    }
  } catch (...) {
    runner.stop();  // best-effort: nothing reaches the export
  }
}

bool mark_testers_from_answer(const nlohmann::json& answer, const Publisher& publisher,
                              std::uint16_t tank_id, PlayersList& players) {
  const std::string prefix(publisher.tester_prefix);
  if (!status_accepted(answer, publisher)) {
    // A status refused under fails_on_other_text is always a string; one refused
    // under must_be_ok may be missing and then has no text to log.
    const nlohmann::json* status = find_member(answer, "status");
    context::log_line(publisher.logs_refused_status_text && status != nullptr && status->is_string()
                          ? prefix + "API status not ok: " + status->get_ref<const std::string&>()
                          : prefix + "API status not ok");
    return false;
  }
  const nlohmann::json* data = find_member(answer, "data");
  // An accepted answer without a data object marks nobody, and the check goes on with the next
  // batch.
  if (data == nullptr || !data->is_object()) return true;
  // Searches for the known players instead of walking the answer, so accounts that are not in the
  // list are ignored.
  for (PlayerRecord& record : players) {
    const nlohmann::json* value = find_member(*data, std::to_string(record.account_id));
    if (value == nullptr || !has_tank_battles(*value)) continue;
    // The mark is only ever set here, so a later tank without battles cannot clear it. A player
    // with battles in two test tanks is logged twice.
    record.is_tester = true;
    context::log_line(prefix + "Player " + std::to_string(record.account_id) +
                      " is a TESTER (tank_id=" + std::to_string(tank_id) + ")");
  }
  return true;
}

}  // namespace quillfen::publisher_api
