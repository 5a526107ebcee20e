#include "library/src/publisher_api/statistics_client.h"

#include "library/src/publisher_api/publisher_api.h"
#include "library/src/context/library_log.h"
#include "library/src/context/settings.h"

#include <cstdint>

namespace quillfen::publisher_api {

using exporting::PlayerRecord;
using exporting::PlayersList;
namespace {

// A member that is missing or is not a non-negative integer counts as 0.
std::uint64_t count_member(const nlohmann::json& object, std::string_view name) {
  const nlohmann::json* value = find_member(object, name);
  if (value == nullptr || !value->is_number_unsigned()) return 0;
  return value->get<std::uint64_t>();
}

void clear_statistics(PlayerRecord& record) {
  record.battles.reset();
  record.win_rate.reset();
  record.avg_damage.reset();
}

void apply_account(PlayerRecord& record, const nlohmann::json& value, bool lesta) {
  if (value.is_null()) {
    clear_statistics(record);
    if (lesta && !record.nickname) record.nickname = "Press Acc/Error";
    return;
  }
  if (!value.is_object()) return;
  const nlohmann::json* statistics = find_member(value, "statistics");
  const nlohmann::json* all = statistics ? find_member(*statistics, "all") : nullptr;
  if (all != nullptr && all->is_object()) {
    const auto battles = static_cast<std::uint32_t>(count_member(*all, "battles"));
    const auto wins = static_cast<std::uint32_t>(count_member(*all, "wins"));
    const std::uint64_t damage = count_member(*all, "damage_dealt");
    record.battles = battles;
    if (battles > 0) {
      // Single precision throughout, dividing first, as the numbers are shown.
      const float battles_f = static_cast<float>(battles);
      record.win_rate = static_cast<float>(wins) / battles_f * 100.0f;
      record.avg_damage = static_cast<float>(damage) / battles_f;
    } else {
      record.win_rate.reset();
      record.avg_damage.reset();
    }
  }
  if (lesta && !record.nickname) {
    const nlohmann::json* nickname = find_member(value, "nickname");
    if (nickname != nullptr && nickname->is_string()) record.nickname = nickname->get<std::string>();
  }
}

std::string info_url(const std::string& origin, std::string_view application_id,
                     const std::string& account_ids) {
  return origin + "/wotb/account/info/?application_id=" + std::string(application_id) +
         "&account_id=" + account_ids;
}

std::string step_name(bool lesta) { return lesta ? "lesta" : "wg"; }

}  // namespace

StepResult plan_statistics(const PlayersList& players, bool lesta, const ApiTiming& timing,
                           PlannedRequests& plan) {
  const std::string name = step_name(lesta);
  const std::string prefix = "[" + name + "] ";
  const std::vector<std::string> ids = application_ids(lesta);
  if (ids.empty()) {
    context::log_line(missing_application_ids_line(lesta));
    return StepResult::failure(name + " api application id not configured",
                               FailureCause::no_application_id);
  }
  const std::string origin = api_origin(lesta);
  for (std::size_t begin = 0, batch = 0; begin < players.size(); begin += api_batch_size, ++batch) {
    const std::size_t end = std::min(players.size(), begin + api_batch_size);
    const std::string account_ids = joined_account_ids(players, begin, end);
    const std::string& id = ids[batch % ids.size()];
    const std::string shown = info_url(origin, application_id_mask, account_ids);
    AttemptLines lines = attempt_lines_for_url(prefix, shown);
    plan.get_lines.push_back(prefix + "GET " + shown);
    plan.requests.push_back(
        ApiRequest{info_url(origin, query_value(id), account_ids), id, timing, std::move(lines)});
  }
  return StepResult::success();
}

StepResult apply_statistics(PlayersList& players, bool lesta, const PlannedRequests& plan,
                            ApiRequestRunner& runner, std::size_t first) {
  for (std::size_t i = 0; i < plan.requests.size(); ++i) {
    context::log_line(plan.get_lines[i]);
    const ApiAnswer answer = runner.wait(first + i);
    if (answer.failure == FailureCause::cancelled) {
      return StepResult::failure("the export was cancelled", FailureCause::cancelled);
    }
    context::write_log_lines(answer.log_lines);
    if (!answer.json) {
      return StepResult::failure(step_name(lesta) + " api retries exhausted", answer.failure);
    }
    StepResult status = check_statistics_status(*answer.json, lesta);
    if (!status) return status;
    merge_statistics_answer(players, *answer.json, lesta);
  }
  return StepResult::success();
}

namespace {

StepResult fetch_unguarded(PlayersList& players, bool lesta, const ApiTiming& timing) {
  PlannedRequests plan;
  if (StepResult planned = plan_statistics(players, lesta, timing, plan); !planned) return planned;
  auto client = make_api_client();
  if (!client) {
    return StepResult::failure(step_name(lesta) + " api client builder failed",
                               FailureCause::api_error);
  }
  ApiRequestRunner runner(*client, context::api_requests_per_second_setting(),
                          context::api_requests_in_flight_setting());
  for (ApiRequest& request : plan.requests) runner.add(request);
  return apply_statistics(players, lesta, plan, runner, 0);
}

}  // namespace

StepResult check_statistics_status(const nlohmann::json& answer, bool lesta) {
  const nlohmann::json* status = find_member(answer, "status");
  const bool is_ok = status != nullptr && status->is_string() && status->get_ref<const std::string&>() == "ok";
  if (lesta) {
    if (!is_ok) return StepResult::failure("lesta api status not ok", cause_of_error_answer(answer));
    return StepResult::success();
  }
  // Wargaming: only a string other than "ok" is an error.
  if (status == nullptr || !status->is_string() || is_ok) return StepResult::success();
  std::string code = "?";
  std::string message;
  if (const nlohmann::json* error = find_member(answer, "error")) {
    const nlohmann::json* code_value = find_member(*error, "code");
    if (code_value != nullptr && code_value->is_string()) code = code_value->get<std::string>();
    const nlohmann::json* message_value = find_member(*error, "message");
    if (message_value != nullptr && message_value->is_string()) {
      message = message_value->get<std::string>();
    }
  }
  return StepResult::failure("wg api error: " + code + " - " + message,
                             cause_of_error_answer(answer));
}

void merge_statistics_answer(PlayersList& players, const nlohmann::json& answer, bool lesta) {
  const nlohmann::json* data = find_member(answer, "data");
  if (data == nullptr || !data->is_object()) return;
  // Every record, not only the batch's: an answer may speak for any account.
  for (PlayerRecord& record : players) {
    const nlohmann::json* value = find_member(*data, std::to_string(record.account_id));
    if (value != nullptr) apply_account(record, *value, lesta);
  }
}

StepResult fetch_statistics(PlayersList& players, bool lesta) {
  return fetch_statistics(players, lesta, statistics_timing());
}

StepResult fetch_statistics(PlayersList& players, bool lesta, const ApiTiming& timing) {
  try {
    return fetch_unguarded(players, lesta, timing);
  } catch (...) {
    // Only allocation can throw on this path; the step fails like any other.
    return StepResult::failure(std::string(lesta ? "lesta" : "wg") + " api retries exhausted",
                               FailureCause::api_error);
  }
}

}  // namespace quillfen::publisher_api
