#include "library/src/publisher_api/tester_check.h"

#include "library/src/publisher_api/publisher_api.h"
#include "library/src/publisher_api/step_result.h"
#include "library/src/tanks/tank_database.h"
#include "library/src/context/library_log.h"
#include "library/src/context/settings.h"

namespace quillfen::publisher_api {

using tanks::test_tank_ids;

using exporting::PlayerRecord;
using exporting::PlayersList;
namespace {

// The Wargaming and Lesta forms differ only in these texts and id positions.
struct Form {
  bool lesta;
  std::string prefix;
  std::string failure_prefix;  // "tester check" / "tester check lesta"
  std::size_t first_id_position;
};

Form form_for(bool lesta) {
  if (lesta) {
    return {true, "[tester_check_lesta] ", "tester check lesta",
            tester_check_first_id_position(true)};
  }
  return {false, "[tester_check] ", "tester check", tester_check_first_id_position(false)};
}

bool has_tank_battles(const nlohmann::json& value) {
  const nlohmann::json* all = find_member(value, "all");
  const nlohmann::json* battles = all ? find_member(*all, "battles") : nullptr;
  if (battles == nullptr) return false;
  if (battles->is_number_unsigned()) return battles->get<std::uint64_t>() > 0;
  return false;  // a negative or non-integer count marks nobody
}

// Checks one batch's answer and marks the accounts it lists with battles in the
// tank. False (after a log line) when the answer's status refuses the batch.
bool mark_testers(const nlohmann::json& answer, const Form& form, std::uint16_t tank_id,
                  PlayersList& players) {
  if (!tankstats_status_accepted(answer, form.lesta)) {
    // A refused Wargaming status is always a string: its text is logged.
    context::log_line(form.lesta ? form.prefix + "API status not ok"
                                 : form.prefix + "API status not ok: " +
                                       find_member(answer, "status")->get_ref<const std::string&>());
    return false;
  }
  const nlohmann::json* data = find_member(answer, "data");
  if (data == nullptr || !data->is_object()) return true;
  for (PlayerRecord& record : players) {
    const nlohmann::json* value = find_member(*data, std::to_string(record.account_id));
    if (value == nullptr || !has_tank_battles(*value)) continue;
    record.is_tester = true;
    context::log_line(form.prefix + "Player " + std::to_string(record.account_id) +
                      " is a TESTER (tank_id=" + std::to_string(tank_id) + ")");
  }
  return true;
}

std::string test_tanks_line(const Form& form, std::size_t count) {
  if (count == 0) {
    return form.lesta ? form.prefix + "No test tanks found in database"
                      : form.prefix + "No test tanks found in database, skipping tester check";
  }
  return form.prefix + "Found " + std::to_string(count) +
         (form.lesta ? " test tanks" : " test tanks in database");
}

}  // namespace

void plan_tester_check(const PlayersList& players, bool lesta,
                       const std::vector<std::uint16_t>& test_tanks, const ApiTiming& timing,
                       TesterCheckPlan& plan) {
  const Form form = form_for(lesta);
  plan.test_tanks = test_tanks;
  plan.batches = (players.size() + api_batch_size - 1) / api_batch_size;
  if (test_tanks.empty()) return;
  const std::vector<std::string> configured = application_ids(form.lesta);
  if (configured.empty()) {
    plan.unconfigured = true;
    return;
  }
  // A shorter list than the published one wraps around, as the rotations do.
  const std::string ids[2] = {configured[form.first_id_position % configured.size()],
                              configured[(form.first_id_position + 1) % configured.size()]};
  const std::string origin = api_origin(form.lesta);
  const auto attempt_of = [](int attempt) {
    return " (attempt " + std::to_string(attempt) + "/" + std::to_string(api_attempts) + ")";
  };
  const std::string prefix = form.prefix;
  const AttemptLines lines{
      [=](int attempt) { return prefix + "network error" + attempt_of(attempt); },
      [=](const std::string& status, int attempt) {
        return prefix + "http=" + status + attempt_of(attempt);
      },
      [=](int attempt) { return prefix + "request limit exceeded" + attempt_of(attempt); }};
  for (std::uint16_t tank_id : test_tanks) {
    // The alternation of ids starts again with every tank.
    for (std::size_t begin = 0, batch = 0; begin < players.size();
         begin += api_batch_size, ++batch) {
      const std::size_t end = std::min(players.size(), begin + api_batch_size);
      const std::string account_ids = joined_account_ids(players, begin, end);
      const std::string& id = ids[batch % 2];
      plan.requests.get_lines.push_back(
          form.prefix + "GET " + tankstats_url(origin, application_id_mask, account_ids, tank_id));
      plan.requests.requests.push_back(
          ApiRequest{tankstats_url(origin, query_value(id), account_ids, tank_id), id, timing, lines});
    }
  }
}

namespace {

StepResult apply_unguarded(PlayersList& players, const Form& form, const TesterCheckPlan& plan,
                           ApiRequestRunner& runner, std::size_t first) {
  if (plan.unconfigured) {
    context::log_line(missing_application_ids_line(form.lesta));
    return StepResult::failure(form.failure_prefix + ": application id not configured");
  }
  std::size_t index = 0;
  for (std::uint16_t tank_id : plan.test_tanks) {
    context::log_line(form.prefix + "Checking tank_id=" + std::to_string(tank_id));
    for (std::size_t batch = 0; batch < plan.batches; ++batch, ++index) {
      context::log_line(plan.requests.get_lines[index]);
      const ApiAnswer answer = runner.wait(first + index);
      if (runner.cancelled()) return StepResult::success();  // nothing of it counts any more
      context::write_log_lines(answer.log_lines);
      if (!answer.json) {
        context::log_line(form.prefix + "Failed to get valid response for tank_id=" +
                          std::to_string(tank_id) + " after retries");
        return StepResult::failure(form.failure_prefix + ": retries exhausted");
      }
      if (!mark_testers(*answer.json, form, tank_id, players)) {
        return StepResult::failure(form.failure_prefix + ": api status not ok");
      }
    }
  }
  return StepResult::success();
}

}  // namespace

void apply_tester_check(PlayersList& players, bool lesta, const TesterCheckPlan& plan,
                        ApiRequestRunner& runner, std::size_t first) {
  const Form form = form_for(lesta);
  try {
    context::log_line(test_tanks_line(form, plan.test_tanks.size()));
    if (plan.test_tanks.empty()) return;
    const StepResult result = apply_unguarded(players, form, plan, runner, first);
    if (!result) {
      // Answers of later tanks that arrived anyway are dropped, as if never asked.
      runner.stop();
      context::log_line(form.prefix + "Error: " + result.message);
    }
  } catch (...) {
    runner.stop();  // best-effort: nothing reaches the export
  }
}

bool mark_testers_from_answer(const nlohmann::json& answer, bool lesta, std::uint16_t tank_id,
                              PlayersList& players) {
  return mark_testers(answer, form_for(lesta), tank_id, players);
}

void run_tester_check(PlayersList& players, bool lesta) {
  run_tester_check(players, lesta, test_tank_ids(), tester_check_timing());
}

void run_tester_check(PlayersList& players, bool lesta,
                      const std::vector<std::uint16_t>& test_tanks, const ApiTiming& timing) {
  try {
    TesterCheckPlan plan;
    plan_tester_check(players, lesta, test_tanks, timing, plan);
    auto client = make_api_client();
    if (!client) {
      // Without a client no request can go out: the check ends as it would have
      // after its first line.
      const Form form = form_for(lesta);
      context::log_line(test_tanks_line(form, test_tanks.size()));
      if (!test_tanks.empty()) context::log_line(form.prefix + "Error: http client build failed");
      return;
    }
    ApiRequestRunner runner(*client, context::api_requests_per_second_setting(),
                          context::api_requests_in_flight_setting());
    for (const ApiRequest& request : plan.requests.requests) runner.add(request);
    apply_tester_check(players, lesta, plan, runner, 0);
  } catch (...) {
    // Best-effort: nothing reaches the export, which goes on to write the file.
  }
}

}  // namespace quillfen::publisher_api
