// What the overlay shows and how it reaches the overlay thread. The battle session
// puts each new snapshot into the feed and posts WM_OVERLAY_PLAYERS; the overlay
// thread takes it from there and keeps its own copy, so painting needs no lock.
#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/log/log_severity.h"
#include "app/overlay/history_cells.h"
#include "app/overlay/overlay_player.h"

namespace quillfen::overlay {

struct OverlaySnapshot {
  std::vector<OverlayPlayer> players;
  std::wstring status_text;  // drawn instead of the tables; empty for none
  // An error's status is drawn in the failure colour, anything else in grey.
  logging::Severity status_severity = logging::Severity::info;
  // Whether a battle recording is present: without players and status the windows
  // say "Failed to fetch players" in a battle and "You are not in battle" outside.
  bool in_battle = true;
  // The roster at once: the players are the roster alone while their statistics
  // are on the way (the statistics cells show a quiet placeholder), or after they
  // failed (the cells give way to this text; empty while none failed).
  bool statistics_pending = false;
  std::wstring statistics_failure;
  // From the battle history once it has answered for this battle: the author's
  // session so far and the players the author met before (by account).
  std::optional<SessionSummary> session;
  std::vector<MetBefore> met_before;
};

// Puts the text of the string-table `key` in the snapshot's status line, with the
// key's severity.
void set_status(OverlaySnapshot& snapshot, std::wstring_view key);

// A one-place mailbox: a newer snapshot replaces one not yet taken.
class OverlayFeed {
 public:
  void put(OverlaySnapshot snapshot) {
    std::lock_guard<std::mutex> lock(mutex_);
    latest_ = std::move(snapshot);
  }
  std::optional<OverlaySnapshot> take() {
    std::lock_guard<std::mutex> lock(mutex_);
    std::optional<OverlaySnapshot> out = std::move(latest_);
    latest_.reset();
    return out;
  }

 private:
  std::mutex mutex_;
  std::optional<OverlaySnapshot> latest_;
};

}  // namespace quillfen::overlay
