// How the running program learns that the player or Windows ends it: Ctrl+C,
// Ctrl+Break, closing the console window (console control events), and logging off
// or shutting down (session-end messages, which a process that uses windows gets
// through a window rather than through the console). Each ends the message loop of
// the main thread, so that the program stops through its one stop path, and holds
// Windows back until that path has run, within the time Windows gives each event.
#pragma once

#include <windows.h>

#include <functional>
#include <string_view>

#include "common/owners.h"

namespace quillfen::shell {

// What ended the run, for the log.
std::wstring_view end_reason_name(DWORD control_event);

class ConsoleControlStop {
 public:
  // Installs the console control handler and a hidden window for the session-end
  // messages, both for the calling thread, whose message loop they end with
  // WM_QUIT. `stop_now` is the stop path: the session end runs it at once, since
  // Windows may end the process as soon as that message is answered.
  explicit ConsoleControlStop(std::function<void(DWORD control_event)> stop_now);
  // Removes the handler and the window; then releases a handler still waiting.
  ~ConsoleControlStop();
  ConsoleControlStop(const ConsoleControlStop&) = delete;
  ConsoleControlStop& operator=(const ConsoleControlStop&) = delete;

  // The control event that ended the message loop; 0 when none did.
  DWORD requested_event() const;

  // The stop path has run: a handler waiting for it returns, and Windows goes on.
  void stopped();

 private:
  UniqueWindow session_window_;
};

}  // namespace quillfen::shell
