#include "library/src/commands/export_players/api_timing.h"

#include <thread>

namespace quillfen::export_players {
namespace {

void sleep_for(std::chrono::milliseconds pause) { std::this_thread::sleep_for(pause); }

}  // namespace

ApiTiming statistics_timing() { return ApiTiming{std::chrono::milliseconds(8000), &sleep_for}; }

ApiTiming tester_check_timing() { return ApiTiming{std::chrono::milliseconds(10000), &sleep_for}; }

}  // namespace quillfen::export_players
