// log_message on a real console: the test gives the process a screen buffer of its
// own and reads the cells and their colours back.
#include "app/log/log.h"

#include "app/paths/paths.h"
#include "test_support/console_buffer_win.h"
#include "test_support/temp_dir.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace quillfen::logging {
namespace {

using test::ConsoleBuffer;

TEST(LogConsole, MessageAloneInItsColourThenTheOldColourAgain) {
  ConsoleBuffer console;
  ASSERT_TRUE(console.ready()) << "no console for the test: " << ::GetLastError();
  ASSERT_TRUE(::SetConsoleTextAttribute(console.handle(), 0x17));  // white on blue
  reset_log_file();

  log_message(L"\u274C Ошибка: нет сети", Severity::error);
  log_message(L"\u26A0 Предупреждение", Severity::warning);
  log_message(L"Failed to fetch players", Severity::error);
  log_message(L"Found replays folder: D:\\replays");
  ASSERT_TRUE(wait_for_console_log(std::chrono::seconds(5)));  // the console writer's thread

  EXPECT_EQ(console.row(0), L"\u274C Ошибка: нет сети");
  EXPECT_EQ(console.row(2), L"Failed to fetch players");
  EXPECT_EQ(console.attribute(0), 0x1C);
  EXPECT_EQ(console.attribute(1), 0x1E);
  EXPECT_EQ(console.attribute(2), 0x1C);
  EXPECT_EQ(console.attribute(3), 0x17);
  EXPECT_EQ(console.current_attribute(), 0x17);

  const std::string log = test::read_file(paths::app_data_dir() / "log.txt");
  EXPECT_NE(log.find("] Failed to fetch players\r\n"), std::string::npos) << log;
}

TEST(LogConsole, WithoutStandardOutputOnlyTheDebuggerSeesTheLine) {
  const HANDLE previous = ::GetStdHandle(STD_OUTPUT_HANDLE);
  ASSERT_TRUE(::SetStdHandle(STD_OUTPUT_HANDLE, nullptr));
  reset_log_file();
  log_message(L"nobody reads this");
  ::SetStdHandle(STD_OUTPUT_HANDLE, previous);
  EXPECT_EQ(test::read_file(paths::app_data_dir() / "log.txt"), "");
}

}  // namespace
}  // namespace quillfen::logging
