/*
 * Gives each step its request limit as a separate value, which a caller can change without
 * affecting others.
 */
#include "library/src/publisher_api/api_timing.h"

namespace quillfen::publisher_api {

ApiTiming statistics_timing() { return ApiTiming{std::chrono::milliseconds(8000)}; }

ApiTiming tester_check_timing() { return ApiTiming{std::chrono::milliseconds(10000)}; }

}  // namespace quillfen::publisher_api
