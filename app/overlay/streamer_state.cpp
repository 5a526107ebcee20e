/*
 * Keeps the switch in one atomic, so threads can read and set it without a lock.
 */
#include "app/overlay/streamer_state.h"

#include <atomic>

namespace quillfen::overlay {

namespace {
std::atomic<bool> streamer_mode{false};
}  // namespace

bool streamer_mode_on() { return streamer_mode.load(); }

void set_streamer_mode(bool on) { streamer_mode.store(on); }

}  // namespace quillfen::overlay
