// Marks testers: accounts that have battles in any of the selected tank
// database's test tanks, asked from /wotb/account/tankstats/ per test tank and
// batch of 100 accounts.
//
// Contract: best-effort. Every failure is logged (the row's tester_prefix +
// "Error: ...") and ends the check early; marks set before it stay set. Nothing
// is reported to the caller. The check uses the application ids at the row's
// tester_first_id_position and the one after it (Wargaming 6 and 7, Lesta 0 and
// 1; each position taken modulo the list's length), alternating per batch and
// starting again for every tank.
#pragma once

#include "library/src/publisher_api/api_request_runner.h"
#include "library/src/publisher_api/api_target.h"
#include "library/src/publisher_api/api_timing.h"
#include "library/src/publisher_api/publisher.h"
#include "library/src/publisher_api/request_planner.h"
#include "library/src/export/player_record.h"

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace quillfen::publisher_api {

using exporting::PlayersList;

// The two positions of a list of `configured` ids whose ids the check alternates
// (the same position twice for a list of one); none for an empty list.
std::vector<std::size_t> tester_check_id_positions(std::size_t configured,
                                                   const Publisher& publisher);

// The check in two halves, so that its requests can be in flight together with
// the statistics step's (publisher_steps.h runs them). plan_tester_check writes
// no log line; apply_tester_check writes every line of the check, taking the
// answers from `runner` (added there from index `first` on) in order. A failure
// stops the runner: nothing queued behind it is sent, and answers that arrive
// anyway are dropped.
struct TesterCheckPlan {
  std::vector<std::uint16_t> test_tanks;
  std::size_t batches = 0;    // per tank
  bool unconfigured = false;  // no application id: the check fails at once
  PlannedRequests requests;   // tank by tank, batch by batch
};
void plan_tester_check(const PlayersList& players, const ApiTarget& target,
                       const std::vector<std::uint16_t>& test_tanks, const ApiTiming& timing,
                       TesterCheckPlan& plan);
void apply_tester_check(PlayersList& players, const Publisher& publisher,
                        const TesterCheckPlan& plan, ApiRequestRunner& runner, std::size_t first);

// One batch's /wotb/account/tankstats/ answer for `tank_id`: marks the players it
// lists with battles in the tank. False when its status refuses the batch (which
// ends the check); the answer's shape is otherwise never an error.
bool mark_testers_from_answer(const nlohmann::json& answer, const Publisher& publisher,
                              std::uint16_t tank_id, PlayersList& players);

}  // namespace quillfen::publisher_api
