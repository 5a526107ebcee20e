// Battles and win rate of every player in the tank he drives in this battle, from
// the publisher's /wotb/account/tankstats/: one request per distinct tank id (and
// batch of 100 accounts) with the accounts that drive it.
//
// Contract: best effort, like the tester check, but narrower: a request that gets
// no usable answer leaves tank_battles and tank_win_rate unset for its players
// only; the other tanks' answers still count and nothing reaches the export's
// result. The runner is never stopped from here, so a failed tank costs the
// requests queued behind it nothing.
//
// Application ids: the requests rotate over the target's ids except the two the
// tester check uses (its requests are the most numerous, so leaving its ids alone
// keeps both within the per-id limit); with two ids or fewer all of them rotate.
// The rotation runs on across the tanks.
#pragma once

#include "library/src/publisher_api/api_request_runner.h"
#include "library/src/publisher_api/api_target.h"
#include "library/src/publisher_api/api_timing.h"
#include "library/src/publisher_api/publisher.h"
#include "library/src/publisher_api/request_planner.h"
#include "library/src/export/player_record.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace quillfen::publisher_api {

using exporting::PlayersList;

struct TankStatisticsPlan {
  std::vector<std::uint16_t> tank_of_request;  // one per request, in order
  PlannedRequests requests;
  bool unconfigured = false;  // no application id: nothing is asked
};

// Players without a tank id are left out; a list without any makes no request.
// Writes no log line.
void plan_tank_statistics(const PlayersList& players, const ApiTarget& target,
                          const ApiTiming& timing, TankStatisticsPlan& plan);

// Takes the answers from `runner` (added there from index `first` on) in order,
// logs each request and what went wrong, and fills the records.
void apply_tank_statistics(PlayersList& players, const Publisher& publisher,
                           const TankStatisticsPlan& plan, ApiRequestRunner& runner,
                           std::size_t first);

// One answer for `tank_id`: sets tank_battles (and tank_win_rate when battles > 0)
// of the players it lists who drive that tank. False when its status refuses the
// request; any other shape only leaves players out.
bool merge_tank_statistics_answer(const nlohmann::json& answer, const Publisher& publisher,
                                  std::uint16_t tank_id, PlayersList& players);

// The positions of a list of `configured` ids that the requests rotate over (see
// above).
std::vector<std::size_t> tank_statistics_id_positions(std::size_t configured,
                                                      const Publisher& publisher);

}  // namespace quillfen::publisher_api
