// The battle session: the one owner of everything a battle brings. On its own
// thread it polls for the battle's recording, waits on the watched folder's
// changes and on the hotkeys' requests, and hands each of them to the battle flow
// (battle_flow.h), which decides; the session carries out what the flow answers:
// it starts and abandons fetches (each on a FetchWorker of its own), owns the
// players file from its export to its deletion at the battle's end, and hands the
// overlay every snapshot of it.
//
// Detection never stops: the fetch runs on its worker while the session goes on
// polling, so a battle that ends, or a new one, is seen during the longest export.
//
// The main thread only asks (request_fetch, request_overlay): each call returns at
// once, whatever the session is doing.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <windows.h>

#include "app/monitor/battle_flow.h"
#include "app/monitor/fetch_worker_win.h"
#include "app/monitor/folder_watch_win.h"
#include "app/monitor/run_context.h"
#include "app/overlay/overlay_feed.h"
#include "app/overlay/overlay_thread_win.h"
#include "common/owners.h"

namespace quillfen::monitor {

class BattleSession {
 public:
  // `overlay` is lent for the session's life: the session starts it and hands it
  // every snapshot; its owner stops it after the session.
  BattleSession(RunContext run, overlay::OverlayThread& overlay);
  ~BattleSession();  // stop()
  BattleSession(const BattleSession&) = delete;
  BattleSession& operator=(const BattleSession&) = delete;

  void start();
  // Ends the thread: a running fetch is abandoned and its worker joined.
  void stop();

  // The capture hotkey: the flow fetches, or tells the player that this battle is
  // being fetched already.
  void request_fetch();
  // The overlay hotkey with no overlay running: the session starts one on this
  // battle's players file.
  void request_overlay();

  // Whether a fetch runs now (for tests and diagnostics).
  bool fetching() const { return fetching_.load(); }
  // How many fetch workers have ended since the start, whatever their outcome
  // (their copies deleted).
  int fetches_finished() const { return fetches_finished_.load(); }

 private:
  // What reaches the session thread from other threads, in order of arrival.
  struct Inbox {
    enum class Kind { fetch_key, overlay_key, report };
    static Inbox of(Kind kind) {
      Inbox item;
      item.kind = kind;
      return item;
    }
    Kind kind = Kind::report;
    FetchReport report;
  };
  enum class Woken { inbox, change, timeout };

  void run();
  // Sleeps until something reaches the inbox (or stop), a change is signalled on
  // `change` (may be null), or `deadline`.
  Woken wait_until(std::chrono::steady_clock::time_point deadline, HANDLE change);
  void post(Inbox item);
  void take(Inbox item);
  void poll_battle();
  void handle(const FlowEvent& event);
  void perform(const FlowAction& action);
  void start_fetch(const FlowAction& action);
  void abandon_fetch(FetchId id);
  void reap_workers();
  void refresh_presence(bool present);
  void show_players(bool new_battle);
  void show_players_on_request();
  void show_roster();
  void show_failure(std::int32_t cause);
  void show_statistics_failure(std::int32_t cause);
  void publish(overlay::OverlaySnapshot snapshot, bool show_windows);
  // The recording of the battle on now (the replays folder itself when none) and
  // whether its data file is there.
  struct Sighting {
    std::filesystem::path recording;
    bool present = false;
  };
  Sighting look_for_recording();
  // What the capture hotkey fetches: the watched recording, or the one found in the
  // replays folder (empty when none is there).
  FlowEvent fetch_key_event();

  const RunContext run_;
  overlay::OverlayThread& overlay_;

  // The inbox and the stop flag, under mutex_; wake_ (auto-reset) is set after each.
  std::mutex mutex_;
  UniqueHandle wake_;
  bool stop_requested_ = false;
  std::deque<Inbox> inbox_;
  std::atomic<bool> fetching_{false};
  std::atomic<int> fetches_finished_{0};
  std::thread thread_;

  // The session thread's own state.
  FolderWatch watch_;  // only this thread waits on it
  BattleFlow flow_;
  // The fetch the flow runs now, and abandoned ones still ending.
  std::unique_ptr<FetchWorker> worker_;
  std::vector<std::unique_ptr<FetchWorker>> ending_workers_;
  std::filesystem::path players_file_;  // this battle's players file
  bool recording_seen_ = false;  // by the last poll
  std::vector<overlay::OverlayPlayer> roster_;  // the last roster a fetch handed over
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
  overlay::OverlaySnapshot shown_;  // what the overlay was last handed
};

}  // namespace quillfen::monitor
