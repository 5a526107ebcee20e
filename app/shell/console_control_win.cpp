#include "app/shell/console_control_win.h"

#include <atomic>
#include <mutex>
#include <utility>

namespace quillfen::shell {
namespace {

// The console control handler is a plain function that Windows calls on a thread
// of its own; what it needs lives here, set while a ConsoleControlStop exists.
std::atomic<DWORD> loop_thread{0};
std::atomic<DWORD> requested{0};
std::mutex stop_mutex;
std::function<void(DWORD)> stop_path;  // guarded by stop_mutex
UniqueHandle stopped_event;            // set once the stop path has run

// Windows ends a process about 5 s after a close, logoff or shutdown event reached
// it; the stop path gets most of that. Ctrl+C and Ctrl+Break have no limit, but a
// stop that hangs should not keep the player waiting for ever either.
constexpr DWORD kWaitForStopMs = 4500;

bool ask_loop_to_end(DWORD event) {
  const DWORD thread = loop_thread.load();
  if (thread == 0) return false;
  DWORD expected = 0;
  (void)requested.compare_exchange_strong(expected, event);
  return ::PostThreadMessageW(thread, WM_QUIT, 0, 0) != FALSE;
}

BOOL WINAPI on_console_control(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
      if (!ask_loop_to_end(event)) return FALSE;  // not running: the default ends it
      ::WaitForSingleObject(stopped_event.get(), kWaitForStopMs);
      return TRUE;
    default:
      return FALSE;
  }
}

// The session end arrives here on the main thread itself, inside its message loop,
// and the process may be ended as soon as the message is answered: the stop path
// runs before the answer.
LRESULT CALLBACK session_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_QUERYENDSESSION) return TRUE;
  if (message == WM_ENDSESSION && wparam != FALSE) {
    const DWORD event = (lparam & ENDSESSION_LOGOFF) != 0 ? CTRL_LOGOFF_EVENT : CTRL_SHUTDOWN_EVENT;
    DWORD expected = 0;
    (void)requested.compare_exchange_strong(expected, event);
    std::function<void(DWORD)> stop;
    {
      std::lock_guard lock(stop_mutex);
      stop = stop_path;
    }
    if (stop) stop(event);
    ::PostQuitMessage(0);
    return 0;
  }
  return ::DefWindowProcW(window, message, wparam, lparam);
}

constexpr wchar_t kSessionWindowClass[] = L"QuillfenSessionEnd";

HWND create_session_window() {
  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof window_class;
  window_class.lpfnWndProc = session_window_proc;
  window_class.hInstance = ::GetModuleHandleW(nullptr);
  window_class.lpszClassName = kSessionWindowClass;
  (void)::RegisterClassExW(&window_class);  // already registered by an earlier run: fine
  // A top-level window that is never shown: message-only windows get no session end.
  return ::CreateWindowExW(0, kSessionWindowClass, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                           window_class.hInstance, nullptr);
}

}  // namespace

std::wstring_view end_reason_name(DWORD control_event) {
  switch (control_event) {
    case CTRL_C_EVENT: return L"Ctrl+C";
    case CTRL_BREAK_EVENT: return L"Ctrl+Break";
    case CTRL_CLOSE_EVENT: return L"console closed";
    case CTRL_LOGOFF_EVENT: return L"logoff";
    case CTRL_SHUTDOWN_EVENT: return L"shutdown";
    default: return L"exit";
  }
}

ConsoleControlStop::ConsoleControlStop(std::function<void(DWORD)> stop_now) {
  {
    std::lock_guard lock(stop_mutex);
    stop_path = std::move(stop_now);
  }
  stopped_event.reset(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
  requested = 0;
  loop_thread = ::GetCurrentThreadId();
  session_window_.reset(create_session_window());
  ::SetConsoleCtrlHandler(on_console_control, TRUE);
}

ConsoleControlStop::~ConsoleControlStop() {
  ::SetConsoleCtrlHandler(on_console_control, FALSE);
  loop_thread = 0;
  stopped();
  std::lock_guard lock(stop_mutex);
  stop_path = nullptr;
}

DWORD ConsoleControlStop::requested_event() const { return requested.load(); }

void ConsoleControlStop::stopped() {
  if (stopped_event) ::SetEvent(stopped_event.get());
}

}  // namespace quillfen::shell
