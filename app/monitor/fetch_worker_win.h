// One fetch off the battle session's thread: capture the recording (with retries),
// wait until the copy holds the roster, export it. Each step is reported to the
// session as a flow event; the session decides what comes of it.
//
// The worker owns what it makes: its copies of the recording are deleted when it
// ends, whatever the outcome, and so is its players file when it was abandoned.
// Nothing else is touched, so an abandoned fetch never deletes a newer fetch's
// files. Abandoning ends every wait of the worker at once, the capture's retries
// and the export included.
#pragma once

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <thread>
#include <vector>

#include "app/monitor/battle_flow.h"
#include "app/monitor/run_context.h"
#include "library/include/quillfen/library.h"
#include "app/overlay/overlay_player.h"
#include "common/owners.h"

namespace quillfen::monitor {

class FolderWatch;

struct FetchJob {
  FetchId id = 0;
  std::filesystem::path recording;
  int capture_attempts = 1;
  std::filesystem::path working_folder;
  const config::PublisherRow* publisher = &config::kWargaming;
  quillfen_context* library = nullptr;  // the publisher's; null exports nothing
  std::uint32_t export_flags = 0;
};

class FetchWorker {
 public:
  // Each report is the flow event of one step, named by the fetch's number.
  using Reporter = std::function<void(FlowEvent)>;

  // Starts the fetch at once on its own thread. `report` is called on that thread
  // for each step, `ended` once at its very end, after finished() turned true.
  FetchWorker(FetchJob job, Reporter report, std::function<void()> ended);
  ~FetchWorker();  // abandon() and join
  FetchWorker(const FetchWorker&) = delete;
  FetchWorker& operator=(const FetchWorker&) = delete;

  FetchId id() const { return job_.id; }
  // Ends the fetch soon; nothing it reports afterwards counts.
  void abandon();
  // The thread has ended (every file of its own dealt with).
  bool finished() const { return finished_.load(); }

 private:
  void run();
  // False when abandoned.
  bool pause(DWORD milliseconds);
  // Until the game writes below the recording's folder (or, without notifications,
  // a short step). False when abandoned.
  bool wait_for_write(FolderWatch& watch);
  bool abandoned() const { return abandoned_.load(); }
  void report(FlowEvent event);
  // Copies again at each growth of the data file until a copy holds the roster,
  // for at most 15 s. False when abandoned.
  bool await_roster(std::filesystem::path& captured);
  // Exports the copy into `players_file`; the failure's cause, or
  // QUILLFEN_FAILURE_NONE.
  std::int32_t export_copy(const std::filesystem::path& captured,
                           const std::filesystem::path& players_file);
  void forget_copy(const std::filesystem::path& copy);

  const FetchJob job_;
  const Reporter reporter_;
  const std::function<void()> ended_;
  std::atomic<bool> abandoned_{false};
  UniqueHandle abandon_event_;  // manual reset; set by abandon()
  std::atomic<bool> finished_{false};
  std::vector<std::filesystem::path> copies_;  // only the worker thread touches it
  std::thread thread_;

  static void on_roster(const char* roster_players_file, void* worker);
  static std::int32_t is_cancelled(void* worker);
};

}  // namespace quillfen::monitor
