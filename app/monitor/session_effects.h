// What the battle session does for the flow that only Windows can do: the fetch
// workers, the overlay thread, the purge of the working folder by file identity,
// and the console. SessionSteps drives the flow through this interface, so that a
// native test can run the whole session loop with effects of its own.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/log/log_severity.h"
#include "app/monitor/battle_flow.h"
#include "app/overlay/overlay_feed.h"

namespace quillfen::monitor {

class SessionEffects {
 public:
  virtual ~SessionEffects() = default;

  // A fetch on a worker of its own; each step it takes comes back as an event.
  virtual void start_fetch(const action::StartFetch& start) = 0;
  // Ends the fetch soon; its copies and players file go, its reports are dropped.
  virtual void abandon_fetch(FetchId fetch) = 0;
  // The working folder keeps `players_file` and no other players file; the history
  // stores its text (read once by the caller, if it could be), fetched at `fetched_at`.
  virtual void keep_players_file(const std::filesystem::path& players_file,
                                 const std::optional<std::string>& text,
                                 std::int64_t fetched_at) = 0;
  // Asks the history, off the session's thread, what it remembers of `accounts`;
  // the answer comes back as event::StatisticsRecalled of `fetch`.
  virtual void recall_statistics(FetchId fetch, std::vector<std::uint32_t> accounts) = 0;
  // The wall clock in Unix seconds: when numbers were fetched, how old they are.
  virtual std::int64_t unix_now() = 0;
  // Hands the overlay a snapshot, starting an overlay when none runs and the
  // snapshot shows the windows.
  virtual void publish(const overlay::OverlaySnapshot& snapshot, bool show_windows) = 0;
  // Shows or hides the windows of a running overlay.
  virtual void toggle_overlay() = 0;
  // Asks the battle history about these players of the battle on show, without
  // waiting; the answer comes back as event::MetBeforeFound of `lookup`.
  virtual void look_up_met_before(std::uint64_t lookup, std::int64_t author_account_id,
                                  std::vector<std::int64_t> accounts) = 0;
  // Opens the publisher's API connections ahead of a fetch.
  virtual void prepare_connection() = 0;
  // A line for the console and log.txt, or (console false) for log.txt alone.
  virtual void log_line(const std::wstring& line, logging::Severity severity, bool console) = 0;
};

}  // namespace quillfen::monitor
