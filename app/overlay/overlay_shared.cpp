/*
 * Lets a poller sleep, or wait for the players lock, without missing a request to stop.
 */
#include "app/overlay/overlay_shared.h"

namespace quillfen::overlay {

void OverlayShared::request_stop() {
  {
    // Storing under the mutex keeps the notification from falling between a sleeper's check of
    // stop and its wait, which would cost the whole duration.
    std::lock_guard<std::mutex> lock(wake_mutex_);
    stop.store(true);
  }
  wake_.notify_all();
}

bool OverlayShared::sleep_unless_stopped(std::chrono::milliseconds duration) {
  std::unique_lock<std::mutex> lock(wake_mutex_);
  // The predicate makes spurious wakeups go back to waiting.
  return !wake_.wait_for(lock, duration, [this] { return stop.load(); });
}

bool OverlayShared::lock_players(std::unique_lock<std::timed_mutex>& lock) {
  lock = std::unique_lock<std::timed_mutex>(players_mutex, std::defer_lock);
  // Each 50 ms timeout is a chance to look at stop; a free mutex is taken without that look.
  while (!lock.try_lock_for(std::chrono::milliseconds(50))) {
    if (stop.load()) return false;
  }
  return true;
}

OverlayShared::Snapshot OverlayShared::snapshot() {
  std::lock_guard<std::timed_mutex> lock(players_mutex);
  return Snapshot{players, status_text};
}

}  // namespace quillfen::overlay
