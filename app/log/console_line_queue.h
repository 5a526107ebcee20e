// The one thread that writes log lines to the console. A console can stop taking
// output for as long as the player likes (a selection open in QuickEdit mode blocks
// every write until Esc or a right click), so no other thread ever waits for it:
// lines are queued and written in order by this thread alone.
//
// QuickEdit itself is left as the player set it. Copying a nickname or an error out
// of the console is worth keeping, and with this queue a selection only delays the
// console's own lines: log.txt, the hotkeys, the session and the overlay go on.
#pragma once

#include "app/log/log_format.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

namespace quillfen::logging {

class ConsoleLineQueue {
 public:
  using Writer = std::function<void(std::wstring_view message, Severity severity, LineTint tint)>;

  // Starts the writer thread. At most `capacity` lines wait; when a blocked console
  // lets more pile up, the oldest waiting ones give way and the console is told how
  // many it missed (log.txt has them all).
  ConsoleLineQueue(Writer writer, std::size_t capacity);
  // Stops the thread once the waiting lines are written, but waits at most a
  // moment for a console that still blocks: the thread is then left to end with
  // the process rather than hold up its exit.
  ~ConsoleLineQueue();
  ConsoleLineQueue(const ConsoleLineQueue&) = delete;
  ConsoleLineQueue& operator=(const ConsoleLineQueue&) = delete;

  // Returns at once.
  void push(std::wstring message, Severity severity, LineTint tint = {});

  // Waits until every line pushed so far is written, for at most `limit`; true
  // when they all are.
  bool wait_until_written(std::chrono::milliseconds limit);

  // The writer of lines pushed from now on (tests put a console of their own here).
  Writer replace_writer(Writer writer);

 private:
  struct Shared;
  static void run(const std::shared_ptr<Shared>& shared);

  std::shared_ptr<Shared> shared_;  // outlives this object when the thread is left behind
  std::thread thread_;
};

// "[... 12 lines not shown here; log.txt has them]".
std::wstring skipped_lines_note(std::size_t count);

}  // namespace quillfen::logging
