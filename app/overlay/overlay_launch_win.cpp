/*
 * Runs the overlay on a thread of its own and keeps the one record of that thread: its handle, its
 * id and the state shared with it. Starting and stopping go through end_current_thread under the
 * lifecycle lock, so an old thread is gone or given up on before a new one is created. Other
 * callers take only the fields lock, for a short read or write, and reach the overlay by posted
 * messages. The hotkey path either toggles a running overlay or picks a players file, reads the
 * settings and restarts.
 */
#include "app/overlay/overlay_launch_win.h"

#include <filesystem>
#include <mutex>
#include <optional>

#include "app/config/log.h"
#include "app/config/paths.h"
#include "app/monitor/recording_folders.h"
#include "app/overlay/overlay_app_win.h"
#include "app/config/config_store.h"
#include "app/overlay/overlay_messages.h"
#include "app/overlay/overlay_settings.h"
#include "app/overlay/overlay_texts.h"
#include "common/owners.h"

namespace quillfen::overlay {

namespace {

constexpr DWORD kQuitWaitMs = 5000;
// Used twice, after WM_CLOSE and after termination, so a stuck thread can hold the caller for
// about 5 + 2 + 2 = 9 seconds.
constexpr DWORD kCloseWaitMs = 2000;

// What restart_overlay hands to the new thread.
struct ThreadStart {
  OverlayStartParams params;
  std::shared_ptr<OverlayShared> shared;
};

// Lock order is lifecycle first, then fields. Handle, id and shared are written only with both
// held, so a lifecycle holder may read them without the fields lock.
struct OverlayThreadState {
  // Serializes starts and stops: the worker and the main thread may both restart.
  std::mutex lifecycle;
  // Guards the fields below for readers outside the lifecycle lock.
  std::mutex fields;
  // Stays set after the thread ends by itself, until the next start or stop; a non-null handle
  // therefore does not prove that the thread runs.
  UniqueHandle thread;
  DWORD thread_id = 0;
  std::shared_ptr<OverlayShared> shared;
  std::optional<std::wstring> last_players_file;
  bool client_is_lesta = false;
};

OverlayThreadState& state() {
  static OverlayThreadState instance;
  return instance;
}

std::atomic<int> g_overlay_busy{0};

// A zero timeout makes the wait a poll: WAIT_TIMEOUT means the thread has not ended yet.
bool still_runs(HANDLE thread) {
  return thread != nullptr && ::WaitForSingleObject(thread, 0) == WAIT_TIMEOUT;
}

// Called with the lifecycle lock held.
void end_current_thread(OverlayThreadState& s) {
  HANDLE thread = s.thread.get();
  if (still_runs(thread)) {
    ::PostThreadMessageW(s.thread_id, WM_QUIT, 0, 0);
    if (::WaitForSingleObject(thread, kQuitWaitMs) == WAIT_TIMEOUT) {
      for (const wchar_t* title : {kAlliesWindowTitle, kEnemiesWindowTitle}) {
        if (HWND window = ::FindWindowW(kOverlayWindowClass, title)) {
          ::PostMessageW(window, WM_CLOSE, 0, 0);
        }
      }
      if (::WaitForSingleObject(thread, kCloseWaitMs) == WAIT_TIMEOUT) {
        ::TerminateThread(thread, 0);
        // The terminated thread never stops its poller; the poller holds its own
        // reference to the shared state, so stopping it here is all that is left.
        if (s.shared) s.shared->request_stop();
        ::WaitForSingleObject(thread, kCloseWaitMs);
      }
    }
  }
  // Locked only after the waits, so readers of the fields are not held up for seconds while a
  // thread shuts down.
  std::lock_guard<std::mutex> lock(s.fields);
  s.thread.reset();
  s.thread_id = 0;
  s.shared.reset();
}

// Empty when the file cannot be read or the key is not stored, which leaves the caller's default
// in place.
std::optional<int> config_int(const std::filesystem::path& config, const char* key) {
  if (auto root = config::read_config_root(config)) {
    if (auto text = stored_string(*root, key)) return parse_config_int(*text);
  }
  return std::nullopt;
}

bool is_regular_file(const std::wstring& path) {
  std::error_code ec;
  // The error_code overload reports a bad path as false instead of throwing.
  return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

}  // namespace

HANDLE restart_overlay(const OverlayStartParams& params) {
  OverlayThreadState& s = state();
  std::lock_guard<std::mutex> lifecycle(s.lifecycle);
  g_overlay_busy.store(1);
  end_current_thread(s);

  auto* start = new ThreadStart{params, std::make_shared<OverlayShared>()};
  // Copied before CreateThread, because the new thread owns `start` and may have deleted it by the
  // time the call returns.
  std::shared_ptr<OverlayShared> shared = start->shared;
  DWORD id = 0;
  HANDLE thread = ::CreateThread(nullptr, 0, overlay_thread_main, start, 0, &id);
  if (thread == nullptr) {
    // No thread took the record over, so it is freed here; the fields stay empty from
    // end_current_thread.
    delete start;
    config::log_to_file(L"Overlay thread could not be started, error " +
                        std::to_wstring(::GetLastError()));
  } else {
    std::lock_guard<std::mutex> lock(s.fields);
    s.thread.reset(thread);
    s.thread_id = id;
    s.shared = std::move(shared);
  }
  g_overlay_busy.store(0);
  return thread;
}

void stop_overlay() {
  OverlayThreadState& s = state();
  std::lock_guard<std::mutex> lifecycle(s.lifecycle);
  end_current_thread(s);
}

DWORD WINAPI overlay_thread_main(LPVOID raw) {
  // Takes over the heap record, so it is freed even when the app's constructor throws.
  std::unique_ptr<ThreadStart> start(static_cast<ThreadStart*>(raw));
  int result = 0;
  {
    OverlayApp app(start->params, start->shared);
    result = app.run();
    start.reset();
  }
  return static_cast<DWORD>(result);
}

void launch_overlay(const std::wstring& players_file, const std::wstring& watch_path,
                    bool client_is_lesta) {
  OverlayStartParams params;
  params.players_path = players_file;
  params.watch_path = watch_path;
  params.config_path = config::config_path().wstring();
  params.client_is_lesta = client_is_lesta;
  if (auto mode = config_int(params.config_path, "sort_mode")) {
    // A stored 9 becomes 5 and a stored 0 becomes 1; without a stored value the default of
    // OverlayStartParams stays.
    params.sort_mode = std::clamp(*mode, 1, 5);
  }
  if (auto nick = config_int(params.config_path, "max_nick_chars")) {
    params.max_nick_chars = std::clamp(*nick, 3, 24);
  }
  restart_overlay(params);
}

void toggle_overlay(const std::wstring& working_folder, const std::wstring& watch_path) {
  // A restart in progress swallows the hotkey rather than queueing a second start behind it.
  if (g_overlay_busy.load() == 1) return;
  OverlayThreadState& s = state();
  if (overlay_thread_running()) {
    HWND window = ::FindWindowW(kOverlayWindowClass, kAlliesWindowTitle);
    if (window == nullptr) window = ::FindWindowW(kOverlayWindowClass, kEnemiesWindowTitle);
    const auto toggle = static_cast<WPARAM>(-1);
    if (window != nullptr) {
      ::PostMessageW(window, WM_OVERLAY_VISIBILITY, toggle, 0);
    } else {
      ::PostThreadMessageW(overlay_thread_id(), WM_OVERLAY_VISIBILITY, toggle, 0);
    }
    config::log_to_file(overlay_text("overlay_toggled"));
    return;
  }
  std::wstring chosen;
  bool lesta = false;
  {
    // This lock must be released before launch_overlay: restart_overlay locks the same
    // non-recursive mutex on this thread.
    std::lock_guard<std::mutex> lock(s.fields);
    if (s.last_players_file && is_regular_file(*s.last_players_file)) {
      chosen = *s.last_players_file;
    }
    lesta = s.client_is_lesta;
  }
  if (chosen.empty()) {
    if (auto newest = monitor::find_newest_players_file(working_folder)) {
      chosen = newest->wstring();
    }
  }
  if (is_regular_file(chosen)) {
    launch_overlay(chosen, watch_path, lesta);
  } else {
    config::log_message(overlay_text("overlay_no_players_json"));
  }
}

bool post_overlay_message(UINT message, WPARAM wparam) {
  DWORD id = 0;
  {
    OverlayThreadState& s = state();
    std::lock_guard<std::mutex> lock(s.fields);
    if (!s.thread) return false;
    id = s.thread_id;
  }
  // Posting happens outside the lock; if the thread has ended meanwhile, the post fails and the
  // result is false.
  return ::PostThreadMessageW(id, message, wparam, 0) != FALSE;
}

bool overlay_thread_running() {
  OverlayThreadState& s = state();
  std::lock_guard<std::mutex> lock(s.fields);
  return still_runs(s.thread.get());
}

DWORD overlay_thread_id() {
  OverlayThreadState& s = state();
  std::lock_guard<std::mutex> lock(s.fields);
  return s.thread_id;
}

std::atomic<int>& overlay_busy() { return g_overlay_busy; }

void set_last_players_file(const std::wstring& path) {
  OverlayThreadState& s = state();
  std::lock_guard<std::mutex> lock(s.fields);
  s.last_players_file = path;
}

void set_overlay_client_is_lesta(bool lesta) {
  OverlayThreadState& s = state();
  std::lock_guard<std::mutex> lock(s.fields);
  s.client_is_lesta = lesta;
}

std::shared_ptr<OverlayShared> current_overlay_shared() {
  OverlayThreadState& s = state();
  std::lock_guard<std::mutex> lock(s.fields);
  // The returned copy keeps the shared state alive even if the overlay is stopped right
  // afterwards.
  return s.shared;
}

}  // namespace quillfen::overlay
