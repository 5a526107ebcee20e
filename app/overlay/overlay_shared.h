// The part of an overlay that its players poller touches. The overlay thread and
// the poller own it jointly (shared_ptr), so a poller whose overlay thread was
// terminated from outside never reads freed memory; restart_overlay also keeps a
// reference and sets `stop` on it in that case, so the poller ends too.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "app/overlay/overlay_player.h"

namespace quillfen::overlay {

struct OverlayShared {
  // Fixed when the overlay is constructed.
  std::filesystem::path players_path;
  std::filesystem::path watch_path;
  bool client_is_lesta = false;

  // Guards players and status_text. Timed, so that a poller whose overlay thread
  // died holding it can still notice `stop` instead of blocking forever.
  std::timed_mutex players_mutex;
  std::vector<OverlayPlayer> players;
  std::wstring status_text;

  std::atomic<bool> stop{false};   // ends the poller
  std::atomic<bool> dirty{false};  // a repaint is due; consumed by the battle timer
  std::atomic<bool> poller_running{false};

  // Sets stop and wakes a sleeping poller.
  void request_stop();
  // Sleeps up to `duration`; returns false when stop was requested.
  bool sleep_unless_stopped(std::chrono::milliseconds duration);
  // Locks players_mutex, giving up (false) when stop is requested meanwhile.
  bool lock_players(std::unique_lock<std::timed_mutex>& lock);

  // A copy of players and status_text taken under the lock.
  struct Snapshot {
    std::vector<OverlayPlayer> players;
    std::wstring status_text;
  };
  Snapshot snapshot();

 private:
  std::mutex wake_mutex_;
  std::condition_variable wake_;
};

}  // namespace quillfen::overlay
