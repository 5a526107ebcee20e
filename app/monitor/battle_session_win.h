// The battle session: the one owner of everything a battle brings. On its own
// thread it polls for the battle's recording, waits on the watched folder's
// changes and on the hotkeys' requests, and hands each of them to its steps
// (session_steps.h), where the battle flow decides; the session carries out the
// Windows part of what the flow answers (SessionEffects): it starts and abandons
// fetches (each on a FetchWorker of its own), purges the working folder, hands
// the overlay its snapshots and writes the console.
//
// Detection never stops: the fetch runs on its worker while the session goes on
// polling, so a battle that ends, or a new one, is seen during the longest export.
//
// The main thread only asks (request_fetch, request_overlay): each call returns at
// once, whatever the session is doing.
#pragma once

#include <atomic>
#include <chrono>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include <windows.h>

#include "app/monitor/battle_flow.h"
#include "app/monitor/replays_watch.h"
#include "app/monitor/session_effects.h"
#include "app/monitor/session_steps.h"
#include "app/monitor/fetch_worker_win.h"
#include "app/monitor/folder_watch_win.h"
#include "app/monitor/run_context.h"
#include "app/overlay/overlay_feed.h"
#include "app/overlay/overlay_thread_win.h"
#include "common/owners.h"

namespace quillfen::monitor {

class BattleSession : private SessionEffects {
 public:
  // `overlay` is lent for the session's life: the session starts it and hands it
  // every snapshot; its owner stops it after the session.
  BattleSession(RunContext run, overlay::OverlayThread& overlay);
  ~BattleSession() override;  // stop()
  BattleSession(const BattleSession&) = delete;
  BattleSession& operator=(const BattleSession&) = delete;

  void start();
  // Ends the thread: a running fetch is abandoned and its worker joined.
  void stop();

  // The capture hotkey: the flow fetches, or tells the player that this battle is
  // being fetched already.
  void request_fetch();
  // The overlay hotkey: a running overlay shows or hides its windows; otherwise the
  // session starts one on this battle's players file.
  void request_overlay();

  // Whether a fetch runs now (for tests and diagnostics).
  bool fetching() const { return fetching_.load(); }
  // How many fetch workers have ended since the start, whatever their outcome
  // (their copies deleted).
  int fetches_finished() const { return fetches_finished_.load(); }

 private:
  // What reaches the session thread from other threads, in order of arrival: a
  // key, or a worker's report (already the flow's event).
  struct FetchKeyPressed {};
  struct OverlayKeyPressed {};
  struct RecentRecalled {  // the history's numbers of the last hour, at the start
    RecalledStatistics statistics;
  };
  using Inbox = std::variant<FetchKeyPressed, OverlayKeyPressed, RecentRecalled, FlowEvent>;
  // The history answers on its own thread, which outlives the session: its answers
  // reach the inbox through this, which the session closes as it stops.
  struct HistoryAnswers {
    std::mutex mutex;
    BattleSession* session = nullptr;
    void post(Inbox item);
  };
  enum class Woken { inbox, change, timeout };

  void run();
  // Asks the history for the numbers of the last hour, for the first rosters.
  void recall_recent();
  // Sleeps until something reaches the inbox (or stop), a change is signalled on
  // `change` (may be null), or `deadline`.
  Woken wait_until(std::chrono::steady_clock::time_point deadline, HANDLE change);
  void post(Inbox item);
  void take(Inbox item);
  void handle(FlowEvent event);
  void reap_workers();

  // SessionEffects
  void start_fetch(const action::StartFetch& start) override;
  void abandon_fetch(FetchId fetch) override;
  void keep_players_file(const std::filesystem::path& players_file,
                         const std::optional<std::string>& text,
                         std::int64_t fetched_at) override;
  void recall_statistics(FetchId fetch, std::vector<std::uint32_t> accounts) override;
  std::int64_t unix_now() override;
  void publish(const overlay::OverlaySnapshot& snapshot, bool show_windows) override;
  void toggle_overlay() override;
  void prepare_connection() override;
  void look_up_met_before(std::uint64_t lookup, std::int64_t author_account_id,
                          std::vector<std::int64_t> accounts) override;
  void log_line(const std::wstring& line, logging::Severity severity, bool console) override;

  const RunContext run_;
  overlay::OverlayThread& overlay_;

  // The inbox and the stop flag, under mutex_; wake_ (auto-reset) is set after each.
  std::mutex mutex_;
  UniqueHandle wake_;
  bool stop_requested_ = false;
  std::deque<Inbox> inbox_;
  std::atomic<bool> fetching_{false};
  std::shared_ptr<HistoryAnswers> history_answers_;
  std::atomic<int> fetches_finished_{0};
  std::thread thread_;

  // The session thread's own state.
  FolderWatch watch_;  // only this thread waits on it
  ReplaysWatch replays_;
  SessionSteps steps_;
  // The fetch the flow runs now, and abandoned ones still ending.
  std::unique_ptr<FetchWorker> worker_;
  std::int64_t fetch_started_at_ = 0;  // Unix seconds: the history's lookups count before it
  std::vector<std::unique_ptr<FetchWorker>> ending_workers_;
};

}  // namespace quillfen::monitor
