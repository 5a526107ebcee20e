// Work that must never compete with the game or the overlay runs below normal priority.
#pragma once

namespace quillfen::battle_history {

// Lowers the calling thread's priority (THREAD_PRIORITY_BELOW_NORMAL on Windows, a
// higher nice value natively). Failure leaves it as it was.
void lower_this_thread_priority();

}  // namespace quillfen::battle_history
