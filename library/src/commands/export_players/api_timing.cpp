/*
 * Presets of the two request limits; the pause hook is left empty, so no test hook runs.
 */
#include "library/src/commands/export_players/api_timing.h"

namespace quillfen::export_players {

ApiTiming statistics_timing() { return ApiTiming{std::chrono::milliseconds(8000), {}}; }

ApiTiming tester_check_timing() { return ApiTiming{std::chrono::milliseconds(10000), {}}; }

}  // namespace quillfen::export_players
