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
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include <windows.h>

#include "app/monitor/battle_detector.h"
#include "app/monitor/folder_watch_win.h"
#include "app/monitor/run_context.h"
#include "app/overlay/overlay_feed.h"
#include "common/owners.h"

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
  // How many fetches have ended since the start, whatever their outcome.
  int fetches_finished() const { return fetches_finished_.load(); }

 private:
  enum class Flow { hotkey, automatic };

  enum class Woken { request, change, timeout };

  void run();
  // Sleeps until a request (or stop), a change signalled on `change` (may be null),
  // or `deadline`.
  Woken wait_until(std::chrono::steady_clock::time_point deadline, HANDLE change);
  bool pause(std::chrono::milliseconds duration);  // false: stop requested
  bool requests_pending();
  // No battle is latched and the last poll saw no recording: the next change in
  // the watched folder may be a new battle, worth a poll at once.
  bool awaiting_recording() const { return !detector_.latched() && !last_poll_present_; }
  // The copy holds no roster yet (a battle caught as it loads): copies again at
  // each change of the data file until one does. False when the session stops.
  bool await_roster(const std::filesystem::path& recording_path,
                    std::filesystem::path& captured);
  void poll_battle();
  void end_battle();
  void fetch(Flow flow, const std::filesystem::path& recording_path);
  void finish_fetch();
  void show_players(bool new_battle);
  void show_failure(std::int32_t cause);
  void show_overlay_on_request();
  void publish(overlay::OverlaySnapshot snapshot, bool show_windows);
  // The recording of the battle on now (the replays folder itself when none) and
  // whether its data file is there.
  struct Sighting {
    std::filesystem::path recording;
    bool present = false;
  };
  Sighting look_for_recording();

  const RunContext run_;

  // Requests and the stop flag, under mutex_; wake_ (auto-reset) is set after each.
  std::mutex mutex_;
  UniqueHandle wake_;
  bool stop_requested_ = false;
  bool fetch_requested_ = false;
  bool overlay_requested_ = false;
  bool hotkey_joined_ = false;  // the capture hotkey was pressed during this fetch
  std::atomic<bool> fetching_{false};
  std::atomic<int> fetches_finished_{0};
  std::thread thread_;

  // The session thread's own state.
  FolderWatch watch_;  // only this thread waits on it
  BattleDetector detector_;
  bool armed_ = false;                        // a hotkey fetch brought statistics
  std::filesystem::path fetched_recording_;   // this battle's recording, once fetched
  std::filesystem::path players_file_;        // this battle's players file
  bool last_poll_present_ = false;
  // The last listing of the replays folder: its write time then, when, and the
  // recording folder it found (empty: none).
  struct Listing {
    std::optional<std::filesystem::file_time_type> written;
    std::chrono::steady_clock::time_point at;
    std::filesystem::path active;
  };
  Listing listing_;
  // Size and write time of the players file when it was last read.
  struct FileStamp {
    std::uintmax_t size = 0;
    std::filesystem::file_time_type written;
    friend bool operator==(const FileStamp&, const FileStamp&) = default;
  };
  std::optional<FileStamp> players_file_read_;
  static std::optional<FileStamp> file_stamp(const std::filesystem::path& p);
  overlay::OverlaySnapshot shown_;            // what the overlay was last handed

  // The roster at once: the export hands over the roster while the statistics are
  // fetched; the overlay shows it with placeholders until the players file comes,
  // or with the failure's text in their place when the export fails.
  struct RosterStep {
    BattleSession* session = nullptr;
    std::filesystem::path recording;  // for the author's mark
    bool shown = false;
  };
  static void on_roster(const char* roster_players_file, void* step);
  void show_roster(std::string_view roster_players_file, RosterStep& step);
  void show_statistics_failure(std::int32_t cause);
};

}  // namespace quillfen::monitor
