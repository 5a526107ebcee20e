#include "app/overlay/overlay_thread_win.h"

#include <memory>
#include <string>

#include "app/log/log.h"
#include "app/overlay/overlay_app_win.h"
#include "app/overlay/overlay_messages.h"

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

bool still_runs(HANDLE thread) {
  return thread != nullptr && ::WaitForSingleObject(thread, 0) == WAIT_TIMEOUT;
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

}  // namespace

OverlayThread::~OverlayThread() { stop(); }

bool OverlayThread::shown_and_running() const {
  return !standby_ && still_runs(thread_.get());
}

void OverlayThread::end_current_thread() {
  HANDLE thread = thread_.get();
  if (still_runs(thread)) {
    // Flag: WM_QUIT ends the message loop, which releases the windows on the way out.
    ::PostThreadMessageW(thread_id_, WM_QUIT, 0, 0);
    // Join.
    if (::WaitForSingleObject(thread, kQuitWaitMs) == WAIT_TIMEOUT) {
      logging::log_to_file(L"Overlay thread did not end within 5 s of WM_QUIT; terminated");
      ::TerminateThread(thread, 0);
      ::WaitForSingleObject(thread, kQuitWaitMs);
    }
  }
  std::lock_guard<std::mutex> lock(fields_);
  thread_.reset();
  thread_id_ = 0;
  feed_.reset();
  standby_ = false;
}

bool OverlayThread::start_thread(const OverlayStartParams& params) {
  UniqueHandle queue_ready(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
  if (!queue_ready) return false;
  auto start = std::make_unique<ThreadStart>(
      ThreadStart{params, std::make_shared<OverlayFeed>(), queue_ready.get()});
  std::shared_ptr<OverlayFeed> feed = start->feed;
  DWORD id = 0;
  UniqueHandle thread(::CreateThread(nullptr, 0, overlay_thread_main, start.get(), 0, &id));
  if (!thread) {
    logging::log_to_file(L"Overlay thread could not be started, error " +
                        std::to_wstring(::GetLastError()));
    return false;
  }
  start.release();  // the thread owns it now
  const HANDLE waits[] = {queue_ready.get(), thread.get()};
  ::WaitForMultipleObjects(2, waits, FALSE, kQueueWaitMs);
  std::lock_guard<std::mutex> lock(fields_);
  thread_ = std::move(thread);
  thread_id_ = id;
  feed_ = std::move(feed);
  standby_ = params.standby;
  return true;
}

bool OverlayThread::restart(const OverlayStartParams& params) {
  std::lock_guard<std::mutex> lifecycle(lifecycle_);
  end_current_thread();
  return start_thread(params);
}

bool OverlayThread::prepare(OverlayStartParams params) {
  std::lock_guard<std::mutex> lifecycle(lifecycle_);
  if (still_runs(thread_.get())) return true;
  end_current_thread();  // one that ended by itself: its handle goes
  params.standby = true;
  return start_thread(params);
}

void OverlayThread::stop() {
  std::lock_guard<std::mutex> lifecycle(lifecycle_);
  end_current_thread();
}

bool OverlayThread::show_snapshot(OverlaySnapshot snapshot, bool show_windows) {
  DWORD id = 0;
  bool was_standby = false;
  {
    std::lock_guard<std::mutex> lock(fields_);
    if (!still_runs(thread_.get())) return false;
    feed_->put(std::move(snapshot));
    id = thread_id_;
    was_standby = standby_;
    if (show_windows) standby_ = false;
  }
  const bool posted =
      ::PostThreadMessageW(id, WM_OVERLAY_PLAYERS, show_windows ? 1 : 0, 0) != FALSE;
  return posted && !(was_standby && !show_windows);
}

bool OverlayThread::post(UINT message, WPARAM wparam) {
  DWORD id = 0;
  {
    std::lock_guard<std::mutex> lock(fields_);
    if (!shown_and_running()) return false;
    id = thread_id_;
  }
  return ::PostThreadMessageW(id, message, wparam, 0) != FALSE;
}

bool OverlayThread::running() {
  std::lock_guard<std::mutex> lock(fields_);
  return shown_and_running();
}

HANDLE OverlayThread::thread_handle() {
  std::lock_guard<std::mutex> lock(fields_);
  return thread_.get();
}

}  // namespace quillfen::overlay
