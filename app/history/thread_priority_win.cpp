/*
 * Lowers just the calling thread, through a pseudo-handle that needs no closing.
 */
#include "app/history/thread_priority.h"

#include <windows.h>

namespace quillfen::battle_history {

void lower_this_thread_priority() {
  (void)::SetThreadPriority(::GetCurrentThread(), THREAD_PRIORITY_BELOW_NORMAL);
}

}  // namespace quillfen::battle_history
