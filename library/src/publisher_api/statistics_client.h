// Fills battles, win rate and average damage of every record from the publisher's
// account API (/wotb/account/info/), and, where the row says so
// (fills_missing_nicknames), the missing nicknames.
//
// Contract:
//  - Account ids go out in players-list order, in batches of 100; batch k uses the
//    target's application id at position k modulo the list's length, starting
//    again at 0 with every plan. The answers come from the target's origin.
//  - Each batch gets up to 10 attempts with pauses of 400 ms x attempt in between;
//    a REQUEST_LIMIT_EXCEEDED answer counts as a failed attempt. The batches are
//    in flight together (api_request_runner.h), their answers applied in order.
//  - All or nothing: any failed batch fails the step with one of the messages
//    "<name> api retries exhausted", "<name> api error: CODE - MESSAGE" or
//    "<name> api status not ok" (by the row's names_statistics_error), or the
//    not-configured message when the target has no application id. Records of
//    batches answered before a failure stay changed.
//  - An empty list makes no request and succeeds (ids must still be configured).
//  - Log lines go through log_line with the application id masked.
#pragma once

#include "library/src/publisher_api/api_request_runner.h"
#include "library/src/publisher_api/api_target.h"
#include "library/src/publisher_api/api_timing.h"
#include "library/src/publisher_api/publisher.h"
#include "library/src/publisher_api/request_planner.h"
#include "library/src/export/player_record.h"
#include "library/src/publisher_api/step_result.h"

#include <nlohmann/json_fwd.hpp>

namespace quillfen::publisher_api {

using exporting::PlayersList;

// The step in two halves, so that its requests can be in flight together with
// the tester check's (publisher_steps.h runs them): plan_statistics lists the
// requests (failing, with its log line, when the target has no application id);
// apply_statistics takes their answers from `runner`, where they were added from
// index `first` on, in order, writes the log lines and completes the records.
StepResult plan_statistics(const PlayersList& players, const ApiTarget& target,
                           const ApiTiming& timing, PlannedRequests& plan);
StepResult apply_statistics(PlayersList& players, const Publisher& publisher,
                            const PlannedRequests& plan, ApiRequestRunner& runner,
                            std::size_t first);

// The checks of one parsed answer, shared with the fuzz target. check_* returns
// the step failure for a bad `status`; merge_* applies `data` to every record.
StepResult check_statistics_status(const nlohmann::json& answer, const Publisher& publisher);
void merge_statistics_answer(PlayersList& players, const nlohmann::json& answer,
                             const Publisher& publisher);

}  // namespace quillfen::publisher_api
