// The export's two publisher-API steps together: statistics (all or nothing) and
// the tester check (best effort), with the requests of both in flight at once
// from the moment the roster is known.
//
// Contract: the same requests, records, log lines (in the same order) and result
// as running fetch_statistics and then run_tester_check. When the statistics
// fail, the tester check writes nothing, and of its requests only those already
// in flight were sent.
#pragma once

#include "library/src/commands/export_players/api_timing.h"
#include "library/src/commands/export_players/player_record.h"
#include "library/src/commands/export_players/step_result.h"

#include <cstdint>
#include <vector>

namespace quillfen::export_players {

// With the selected tank database's test tanks and the default timings.
StepResult fetch_statistics_and_mark_testers(PlayersList& players, bool lesta);

StepResult fetch_statistics_and_mark_testers(PlayersList& players, bool lesta,
                                             const std::vector<std::uint16_t>& test_tanks,
                                             const ApiTiming& statistics_timing,
                                             const ApiTiming& tester_timing);

}  // namespace quillfen::export_players
