// The battle session: the one owner of everything a battle brings. On its own
// thread it decides when a battle starts and ends, fetches the players (on the
// capture hotkey, and by itself for each new battle once a hotkey fetch with
// statistics has armed it), owns the players file from its export to its deletion
// at the battle's end, and hands the overlay every snapshot of it.
//
// The main thread only asks (request_fetch, request_overlay): each call returns at
// once, whatever the session is doing.
#pragma once

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "app/monitor/battle_detector.h"
#include "app/monitor/run_context.h"
#include "app/overlay/overlay_feed.h"

namespace quillfen::monitor {

class BattleSession {
 public:
  explicit BattleSession(RunContext run);
  ~BattleSession();  // stop()
  BattleSession(const BattleSession&) = delete;
  BattleSession& operator=(const BattleSession&) = delete;

  void start();
  // Ends the thread; a running export finishes first (the library has no way to
  // cancel one), every wait in between ends at once.
  void stop();

  // The capture hotkey. While a fetch runs, the player is told at once that this
  // battle is being fetched already, and that fetch then reports like one of the
  // hotkey's; otherwise the session starts a fetch.
  void request_fetch();
  // The overlay hotkey with no overlay running: the session starts one on this
  // battle's players file (or the newest one left in the working folder).
  void request_overlay();

  // Whether a fetch runs now (for tests and diagnostics).
  bool fetching() const { return fetching_.load(); }

 private:
  enum class Flow { hotkey, automatic };

  void run();
  bool pause(std::chrono::milliseconds duration);  // false: stop requested
  void poll_battle();
  void end_battle();
  void fetch(Flow flow, const std::filesystem::path& recording_path);
  void finish_fetch();
  void show_players(bool new_battle);
  void show_failure(std::int32_t cause);
  void show_overlay_on_request();
  void publish(overlay::OverlaySnapshot snapshot, bool show_windows);
  std::filesystem::path current_recording() const;

  const RunContext run_;

  // Requests and the stop flag, under mutex_; wake_ is signalled for each.
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stop_requested_ = false;
  bool fetch_requested_ = false;
  bool overlay_requested_ = false;
  bool hotkey_joined_ = false;  // the capture hotkey was pressed during this fetch
  std::atomic<bool> fetching_{false};
  std::thread thread_;

  // The session thread's own state.
  BattleDetector detector_;
  bool armed_ = false;                        // a hotkey fetch brought statistics
  std::filesystem::path fetched_recording_;   // this battle's recording, once fetched
  std::filesystem::path players_file_;        // this battle's players file
  std::optional<std::filesystem::file_time_type> players_file_written_;
  overlay::OverlaySnapshot shown_;            // what the overlay was last handed
};

}  // namespace quillfen::monitor
