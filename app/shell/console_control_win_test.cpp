// The events that end a run, raised in this process: each must end the message loop
// of the thread that installed the stop, after running its stop path where Windows
// would not wait for the loop.
#include "app/shell/console_control_win.h"

#include <gtest/gtest.h>

#include <future>
#include <vector>

namespace quillfen::shell {
namespace {

struct LoopEnd {
  std::vector<DWORD> stop_path_runs;  // events the stop path ran for, in the loop's thread
  DWORD requested = 0;
};

// Runs a message loop with a ConsoleControlStop on a thread of its own, as the main
// thread does; `raise` gets that thread's id once the loop is up.
LoopEnd run_loop_until_ended(const std::function<void(DWORD thread)>& raise) {
  std::promise<DWORD> ready;
  std::future<LoopEnd> ended = std::async(std::launch::async, [&ready] {
    LoopEnd end;
    ConsoleControlStop control([&end](DWORD event) { end.stop_path_runs.push_back(event); });
    MSG msg{};
    ::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);  // the thread's queue exists now
    ready.set_value(::GetCurrentThreadId());
    while (::GetMessageW(&msg, nullptr, 0, 0) > 0) ::DispatchMessageW(&msg);
    end.requested = control.requested_event();
    control.stopped();
    return end;
  });
  raise(ready.get_future().get());
  if (ended.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
    ADD_FAILURE() << "the message loop did not end";
    std::abort();  // the loop thread cannot be joined
  }
  return ended.get();
}

TEST(ConsoleControlStop, SessionEndRunsTheStopPathBeforeAnswering) {
  for (const LPARAM kind : {static_cast<LPARAM>(ENDSESSION_LOGOFF), static_cast<LPARAM>(0)}) {
    const LoopEnd end = run_loop_until_ended([kind](DWORD thread) {
      HWND window = nullptr;
      ::EnumThreadWindows(
          thread,
          [](HWND w, LPARAM found) {
            *reinterpret_cast<HWND*>(found) = w;
            return FALSE;
          },
          reinterpret_cast<LPARAM>(&window));
      if (window == nullptr) {
        ADD_FAILURE() << "no window for the session end";
        ::PostThreadMessageW(thread, WM_QUIT, 0, 0);
        return;
      }
      EXPECT_EQ(::SendMessageW(window, WM_QUERYENDSESSION, 0, kind), TRUE);
      ::SendMessageW(window, WM_ENDSESSION, TRUE, kind);
    });
    const DWORD expected = kind == ENDSESSION_LOGOFF ? CTRL_LOGOFF_EVENT : CTRL_SHUTDOWN_EVENT;
    EXPECT_EQ(end.stop_path_runs, std::vector<DWORD>{expected});
    EXPECT_EQ(end.requested, expected);
  }
}

}  // namespace
}  // namespace quillfen::shell
