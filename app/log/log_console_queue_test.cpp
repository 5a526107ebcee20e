// A console that stops taking lines (a selection open in QuickEdit mode does that to
// every write) must hold up no thread but the one that writes to it.
#include "app/log/log.h"

#include "app/log/console_line_queue.h"
#include "app/log/log_output.h"
#include "app/paths/paths.h"
#include "test_support/temp_dir.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace quillfen::logging {
namespace {

using namespace std::chrono_literals;

// Takes lines only once released; until then every write waits, as WriteConsoleW does.
class BlockingConsole {
 public:
  ConsoleWriter writer() {
    return [this](std::wstring_view message, Severity, LineTint) {
      std::unique_lock lock(mutex_);
      ++waiting_;
      changed_.notify_all();
      changed_.wait(lock, [this] { return open_; });
      lines_.emplace_back(message);
    };
  }

  void release() {
    {
      std::lock_guard lock(mutex_);
      open_ = true;
    }
    changed_.notify_all();
  }

  // Waits until a write has come in and is held.
  bool held() {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, 5s, [this] { return waiting_ > 0; });
  }

  std::vector<std::wstring> lines() {
    std::lock_guard lock(mutex_);
    return lines_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool open_ = false;                // guarded by mutex_
  int waiting_ = 0;                  // guarded by mutex_
  std::vector<std::wstring> lines_;  // guarded by mutex_
};

// Puts a blocking console in the log's place for one test.
class LogOnBlockingConsole : public BlockingConsole {
 public:
  LogOnBlockingConsole() : previous_(replace_console_writer(writer())) {}
  ~LogOnBlockingConsole() {
    release();
    (void)wait_for_console_log(5s);
    (void)replace_console_writer(previous_);
  }

 private:
  ConsoleWriter previous_;
};

TEST(LogConsoleQueue, ABlockedConsoleDelaysOnlyTheConsole) {
  reset_log_file();
  LogOnBlockingConsole console;

  // The battle session's line from its own thread, then F1's answer on the main
  // thread, then a detail for the file only.
  std::future<void> calls = std::async(std::launch::async, [] {
    std::thread session([] { log_message(L"new battle detected"); });
    session.join();
    log_message(L"the battle is being fetched already");
    log_to_file(L"file only");
    for (int i = 0; i < 20; ++i) log_message(L"line " + std::to_wstring(i));
  });
  // A hang guard, not a timing: the calls must return while the console still blocks.
  const bool returned = calls.wait_for(5s) == std::future_status::ready;
  const std::string log = test::read_file(paths::app_data_dir() / "log.txt");
  const std::vector<std::wstring> before_release = console.lines();
  console.release();
  calls.wait();
  ASSERT_TRUE(returned) << "a log call waited for the blocked console";
  EXPECT_TRUE(before_release.empty());

  const std::size_t session = log.find("] new battle detected\r\n");
  const std::size_t answer = log.find("] the battle is being fetched already\r\n");
  const std::size_t file_only = log.find("] file only\r\n");
  ASSERT_NE(session, std::string::npos) << log;
  ASSERT_NE(answer, std::string::npos) << log;
  ASSERT_NE(file_only, std::string::npos) << log;
  EXPECT_LT(session, answer);
  EXPECT_LT(answer, file_only);

  ASSERT_TRUE(wait_for_console_log(5s));
  std::vector<std::wstring> expected{L"new battle detected", L"the battle is being fetched already"};
  for (int i = 0; i < 20; ++i) expected.push_back(L"line " + std::to_wstring(i));
  EXPECT_EQ(console.lines(), expected);
}

TEST(LogConsoleQueue, ALongBlockGivesWayToTheNewestLinesAndSaysHowManyWereMissed) {
  BlockingConsole console;
  {
    ConsoleLineQueue queue(console.writer(), 3);
    queue.push(L"first", Severity::info);
    ASSERT_TRUE(console.held());
    for (const wchar_t* line : {L"a", L"b", L"c", L"d", L"e"}) {
      queue.push(line, Severity::info);
    }
    EXPECT_FALSE(queue.wait_until_written(0ms));
    console.release();
    EXPECT_TRUE(queue.wait_until_written(5s));
  }
  EXPECT_EQ(console.lines(),
            (std::vector<std::wstring>{L"first", skipped_lines_note(2), L"c", L"d", L"e"}));
}

}  // namespace
}  // namespace quillfen::logging
