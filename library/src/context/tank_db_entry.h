// tank_db_init_all for a caller that exports while the tank data loads.
#pragma once

#include <thread>

namespace quillfen::context {

// Runs tank_db_init_all on a thread of its own and returns that thread, which
// the caller joins. Exports started after this call wait for the load before
// they use tank data, while their statistics requests are already out; their
// log lines come after the load's. When no thread can be started, the load runs
// here and the returned thread is not joinable.
std::thread tank_db_init_all_in_background();

}  // namespace quillfen::context
