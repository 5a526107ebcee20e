/*
 * Asks the publisher for account statistics and writes battles, win rate and average damage into
 * the player records. Planning comes first; the caller then hands the planned requests to the
 * runner, and the applying half collects the answers in plan order. Each answer must pass the
 * status check before it is merged, and merging matches records by account id rather than by their
 * place in the batch.
 */
#include "library/src/publisher_api/statistics_client.h"

#include "library/src/publisher_api/publisher_api.h"
#include "library/src/context/library_log.h"

#include <cstdint>

namespace quillfen::publisher_api {

using exporting::PlayerRecord;
using exporting::PlayersList;
namespace {

// A member that is missing or is not a non-negative integer counts as 0.
std::uint64_t count_member(const nlohmann::json& object, std::string_view name) {
  const nlohmann::json* value = find_member(object, name);
  // The JSON parser stores a non-negative integer as unsigned, so -5, 12.0 and "12" all end up as
  // 0 here.
  if (value == nullptr || !value->is_number_unsigned()) return 0;
  return value->get<std::uint64_t>();
}

// Leaves the numbers unset rather than zero, which keeps an unknown account apart from one that
// has fought no battles.
void clear_statistics(PlayerRecord& record) {
  record.battles.reset();
  record.win_rate.reset();
  record.avg_damage.reset();
}

void apply_account(PlayerRecord& record, const nlohmann::json& value, const Publisher& publisher) {
  // A null entry wipes earlier numbers, whereas an account absent from the answer never gets here
  // and keeps them.
  if (value.is_null()) {
    clear_statistics(record);
    // The substitute nickname and the failure flag are set together, and only for a record without
    // a name; a named record just loses its numbers.
    if (publisher.fills_missing_nicknames && !record.nickname) {
      record.nickname = std::string(publisher.unknown_account_nickname);
      record.statistics_failed = true;
    }
    return;
  }
  if (!value.is_object()) return;
  const nlohmann::json* statistics = find_member(value, "statistics");
  const nlohmann::json* all = statistics ? find_member(*statistics, "all") : nullptr;
  // Without an "all" object the old numbers stay, but the nickname below can still be filled in.
  if (all != nullptr && all->is_object()) {
    const auto battles = static_cast<std::uint32_t>(count_member(*all, "battles"));
    const auto wins = static_cast<std::uint32_t>(count_member(*all, "wins"));
    const std::uint64_t damage = count_member(*all, "damage_dealt");
    record.battles = battles;
    if (battles > 0) {
      // Single precision throughout, dividing first, as the numbers are shown.
      const float battles_f = static_cast<float>(battles);
      // For example, 2522 wins in 4350 battles give about 57.98, and 6471089 damage gives about
      // 1487.6 per battle.
      record.win_rate = static_cast<float>(wins) / battles_f * 100.0f;
      record.avg_damage = static_cast<float>(damage) / battles_f;
    } else {
      // With no battles there is nothing to divide by, so battles is 0 while both averages are
      // unset, including those from an earlier merge.
      record.win_rate.reset();
      record.avg_damage.reset();
    }
  }
  if (publisher.fills_missing_nicknames && !record.nickname) {
    const nlohmann::json* nickname = find_member(value, "nickname");
    if (nickname != nullptr && nickname->is_string()) record.nickname = nickname->get<std::string>();
  }
}

std::string info_url(const std::string& origin, std::string_view application_id,
                     const std::string& account_ids) {
  return origin + "/wotb/account/info/?application_id=" + std::string(application_id) +
         "&account_id=" + account_ids;
}

}  // namespace

StepResult plan_statistics(const PlayersList& players, const ApiTarget& target,
                           const ApiTiming& timing, PlannedRequests& plan) {
  const Publisher& publisher = *target.publisher;
  const std::vector<std::string>& ids = target.application_ids;
  if (ids.empty()) {
    context::log_line(missing_application_ids_line(publisher));
    return StepResult::failure(std::string(publisher.name) + " api application id not configured",
                               FailureCause::no_application_id);
  }
  const std::string& origin = target.origin;
  // The rotation starts at 0, so 250 players and two ids make three batches sent with ids 0, 1 and
  // 0. The lambda may hold origin by reference because plan_batches calls it only before
  // returning.
  plan_batches(ids, account_ids_of(players), IdRotation{every_position(ids.size())},
               [&origin](std::string_view id, const std::string& accounts) {
                 return info_url(origin, id, accounts);
               },
               BatchForm{"[" + std::string(publisher.name) + "] ", AttemptLineStyle::naming_url,
                         timing.request_limit},
               plan);
  return StepResult::success();
}

// Request i of the plan is answer first + i of the runner, so the plan must hold this step's
// requests alone, added to the runner without gaps and in the same order.
StepResult apply_statistics(PlayersList& players, const Publisher& publisher,
                            const PlannedRequests& plan, ApiRequestRunner& runner,
                            std::size_t first) {
  for (std::size_t i = 0; i < plan.requests.size(); ++i) {
    // Written before the wait, so that the log shows the request ahead of the lines about its
    // attempts.
    context::log_line(plan.get_lines[i]);
    const ApiAnswer answer = runner.wait(first + i);
    // Checked before the answer's own log lines are written, so a cancelled request leaves only
    // its GET line.
    if (answer.failure == FailureCause::cancelled) {
      return StepResult::failure("the export was cancelled", FailureCause::cancelled);
    }
    context::write_log_lines(answer.log_lines);
    if (!answer.json) {
      return StepResult::failure(std::string(publisher.name) + " api retries exhausted",
                                 answer.failure);
    }
    // The check comes before the merge so that an error answer changes no record.
    StepResult status = check_statistics_status(*answer.json, publisher);
    if (!status) return status;
    merge_statistics_answer(players, *answer.json, publisher);
  }
  return StepResult::success();
}

StepResult check_statistics_status(const nlohmann::json& answer, const Publisher& publisher) {
  if (status_accepted(answer, publisher)) return StepResult::success();
  const std::string name(publisher.name);
  if (!publisher.names_statistics_error) {
    return StepResult::failure(name + " api status not ok", cause_of_error_answer(answer));
  }
  // The code and message are read separately, each only if it is a string. An answer without an
  // error member therefore yields the code "?" and an empty message.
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
  return StepResult::failure(name + " api error: " + code + " - " + message,
                             cause_of_error_answer(answer));
}

void merge_statistics_answer(PlayersList& players, const nlohmann::json& answer,
                             const Publisher& publisher) {
  const nlohmann::json* data = find_member(answer, "data");
  // An accepted answer without a data object changes no record and is not reported as a failure.
  if (data == nullptr || !data->is_object()) return;
  // Every record, not only the batch's: an answer may speak for any account.
  for (PlayerRecord& record : players) {
    // JSON object keys are text, so account 90277267 is looked up as "90277267". Records sharing
    // an account id all receive the same entry.
    const nlohmann::json* value = find_member(*data, std::to_string(record.account_id));
    if (value != nullptr) apply_account(record, *value, publisher);
  }
}

}  // namespace quillfen::publisher_api
