// Every snapshot the battle session hands the overlay is made here, from what the
// flow asked to show and what the overlay was handed last (a roster's failure keeps
// its rows, a view out of battle keeps its status line). Pure: the session reads
// the files and hands the snapshots over.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "app/config/publishers.h"
#include "app/monitor/remembered_statistics.h"
#include "app/overlay/overlay_feed.h"

namespace quillfen::monitor {

class OverlayPresenter {
 public:
  // What the overlay starts on in standby, before any battle; nothing is shown.
  static overlay::OverlaySnapshot standby();

  // Each of these is the snapshot to hand over next, and is remembered as shown.
  // A players file's text (the user_blocked status when it cannot be shown).
  overlay::OverlaySnapshot players_file(std::string_view text, const config::PublisherRow& publisher);
  // The roster at once: its statistics cells show a placeholder, or the numbers
  // fetched within the hour before `now` for the players `recent` knows.
  overlay::OverlaySnapshot roster(std::vector<overlay::OverlayPlayer> players,
                                  const RecentStatistics& recent, std::int64_t now);
  // The status line in place of the tables: the text of the cause.
  overlay::OverlaySnapshot failure(std::int32_t cause);
  // The rows on show stay; their statistics cells say why the numbers did not come.
  overlay::OverlaySnapshot statistics_failure(std::int32_t cause);
  // The players on show without numbers of their own get what the history
  // remembers of them (the newer of two).
  overlay::OverlaySnapshot recalled(const RecalledStatistics& statistics);
  // The accounts on show without numbers of their own.
  std::vector<std::uint32_t> without_statistics() const;
  // Out of battle: the tables go, the status line stays.
  overlay::OverlaySnapshot out_of_battle();
  // What was shown, in battle again (a roster's statistics state included).
  overlay::OverlaySnapshot resumed();

  const overlay::OverlaySnapshot& shown() const { return shown_; }

 private:
  overlay::OverlaySnapshot remember(overlay::OverlaySnapshot snapshot);

  overlay::OverlaySnapshot shown_;
};

}  // namespace quillfen::monitor
