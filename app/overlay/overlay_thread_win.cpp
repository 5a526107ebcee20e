#include "app/overlay/overlay_thread_win.h"

#include <memory>
#include <mutex>
#include <string>

#include "app/config/log.h"
#include "app/overlay/overlay_app_win.h"
#include "app/overlay/overlay_messages.h"
#include "common/owners.h"

namespace quillfen::overlay {

namespace {

constexpr DWORD kQuitWaitMs = 5000;
constexpr DWORD kQueueWaitMs = 5000;

// What a new thread is handed: it owns this block from its first instruction on.
struct ThreadStart {
  OverlayStartParams params;
  std::shared_ptr<OverlayFeed> feed;
  HANDLE queue_ready = nullptr;  // set once the thread has a message queue
};

struct OverlayThreadState {
  // Serializes starts and stops: the session and the main thread may both stop.
  std::mutex lifecycle;
  // Guards the fields below for readers outside the lifecycle lock; held only
  // for a copy, never across a wait.
  std::mutex fields;
  UniqueHandle thread;
  DWORD thread_id = 0;
  std::shared_ptr<OverlayFeed> feed;
  bool standby = false;  // started ahead of the battle; no snapshot showed it yet
};

OverlayThreadState& state() {
  static OverlayThreadState instance;
  return instance;
}

bool still_runs(HANDLE thread) {
  return thread != nullptr && ::WaitForSingleObject(thread, 0) == WAIT_TIMEOUT;
}

// Runs and has been shown; called with the fields lock held.
bool shown_and_running(const OverlayThreadState& s) {
  return !s.standby && still_runs(s.thread.get());
}

DWORD WINAPI overlay_thread_main(LPVOID raw) {
  std::unique_ptr<ThreadStart> start(static_cast<ThreadStart*>(raw));
  // The first PeekMessage gives this thread its queue; only then may the starter
  // return, or a WM_QUIT posted at once would be lost and the stop would stall.
  MSG peek;
  ::PeekMessageW(&peek, nullptr, WM_USER, WM_USER, PM_NOREMOVE);
  ::SetEvent(start->queue_ready);
  OverlayApp app(start->params, start->feed);
  start.reset();
  return static_cast<DWORD>(app.run());
}

// Called with the lifecycle lock held.
void end_current_thread(OverlayThreadState& s) {
  HANDLE thread = s.thread.get();
  if (still_runs(thread)) {
    // Flag: WM_QUIT ends the message loop, which releases the windows on the way out.
    ::PostThreadMessageW(s.thread_id, WM_QUIT, 0, 0);
    // Join.
    if (::WaitForSingleObject(thread, kQuitWaitMs) == WAIT_TIMEOUT) {
      config::log_to_file(L"Overlay thread did not end within 5 s of WM_QUIT; terminated");
      ::TerminateThread(thread, 0);
      ::WaitForSingleObject(thread, kQuitWaitMs);
    }
  }
  std::lock_guard<std::mutex> lock(s.fields);
  s.thread.reset();
  s.thread_id = 0;
  s.feed.reset();
  s.standby = false;
}

// Called with the lifecycle lock held, after end_current_thread.
bool start_thread(OverlayThreadState& s, const OverlayStartParams& params) {
  UniqueHandle queue_ready(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
  if (!queue_ready) return false;
  auto start = std::make_unique<ThreadStart>(
      ThreadStart{params, std::make_shared<OverlayFeed>(), queue_ready.get()});
  std::shared_ptr<OverlayFeed> feed = start->feed;
  DWORD id = 0;
  UniqueHandle thread(::CreateThread(nullptr, 0, overlay_thread_main, start.get(), 0, &id));
  if (!thread) {
    config::log_to_file(L"Overlay thread could not be started, error " +
                        std::to_wstring(::GetLastError()));
    return false;
  }
  start.release();  // the thread owns it now
  const HANDLE waits[] = {queue_ready.get(), thread.get()};
  ::WaitForMultipleObjects(2, waits, FALSE, kQueueWaitMs);
  std::lock_guard<std::mutex> lock(s.fields);
  s.thread = std::move(thread);
  s.thread_id = id;
  s.feed = std::move(feed);
  s.standby = params.standby;
  return true;
}

}  // namespace

bool restart_overlay(const OverlayStartParams& params) {
  OverlayThreadState& s = state();
  std::lock_guard<std::mutex> lifecycle(s.lifecycle);
  end_current_thread(s);
  return start_thread(s, params);
}

bool prepare_overlay(OverlayStartParams params) {
  OverlayThreadState& s = state();
  std::lock_guard<std::mutex> lifecycle(s.lifecycle);
  if (still_runs(s.thread.get())) return true;
  end_current_thread(s);  // one that ended by itself: its handle goes
  params.standby = true;
  return start_thread(s, params);
}

void stop_overlay() {
  OverlayThreadState& s = state();
  std::lock_guard<std::mutex> lifecycle(s.lifecycle);
  end_current_thread(s);
}

bool show_snapshot(OverlaySnapshot snapshot, bool show_windows) {
  OverlayThreadState& s = state();
  DWORD id = 0;
  bool was_standby = false;
  {
    std::lock_guard<std::mutex> lock(s.fields);
    if (!still_runs(s.thread.get())) return false;
    s.feed->put(std::move(snapshot));
    id = s.thread_id;
    was_standby = s.standby;
    if (show_windows) s.standby = false;
  }
  const bool posted =
      ::PostThreadMessageW(id, WM_OVERLAY_PLAYERS, show_windows ? 1 : 0, 0) != FALSE;
  return posted && !(was_standby && !show_windows);
}

bool post_overlay_message(UINT message, WPARAM wparam) {
  OverlayThreadState& s = state();
  DWORD id = 0;
  {
    std::lock_guard<std::mutex> lock(s.fields);
    if (!shown_and_running(s)) return false;
    id = s.thread_id;
  }
  return ::PostThreadMessageW(id, message, wparam, 0) != FALSE;
}

bool overlay_thread_running() {
  OverlayThreadState& s = state();
  std::lock_guard<std::mutex> lock(s.fields);
  return shown_and_running(s);
}

HANDLE overlay_thread_handle() {
  OverlayThreadState& s = state();
  std::lock_guard<std::mutex> lock(s.fields);
  return s.thread.get();
}

}  // namespace quillfen::overlay
