// log_message on a real console: the test gives the process a screen buffer of its
// own and reads the cells and their colours back.
#include "app/config/log.h"

#include "app/config/paths.h"
#include "common/owners.h"
#include "test_support/temp_dir.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace quillfen::config {
namespace {

// Puts a new screen buffer in place of the process's standard output for the object's lifetime, so
// that what log_message writes lands in cells the test can read. If a construction step fails,
// buffer_ stays invalid and ready() returns false.
class ConsoleBuffer {
 public:
  ConsoleBuffer() {
    // ctest hands the program pipes, not a console (under Wine the console host
    // needs the X display that the test script provides).
    ::FreeConsole();
    if (!::AllocConsole()) return;
    buffer_.reset(::CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                              CONSOLE_TEXTMODE_BUFFER, nullptr));
    if (!buffer_) return;
    previous_ = ::GetStdHandle(STD_OUTPUT_HANDLE);
    ::SetStdHandle(STD_OUTPUT_HANDLE, buffer_.get());
  }
  ~ConsoleBuffer() {
    // Runs before buffer_ closes its handle, as members are destroyed after this body, so standard
    // output no longer names the buffer by then. Skipped when construction stopped before
    // replacing anything.
    if (buffer_) ::SetStdHandle(STD_OUTPUT_HANDLE, previous_);
  }
  ConsoleBuffer(const ConsoleBuffer&) = delete;
  ConsoleBuffer& operator=(const ConsoleBuffer&) = delete;

  bool ready() const { return buffer_.valid(); }
  HANDLE handle() const { return buffer_.get(); }

  std::wstring row(SHORT y) const {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    ::GetConsoleScreenBufferInfo(buffer_.get(), &info);
    // Exactly one row wide: a longer read would run on into the next row.
    std::wstring text(static_cast<std::size_t>(info.dwSize.X), L' ');
    DWORD read = 0;
    ::ReadConsoleOutputCharacterW(buffer_.get(), text.data(), static_cast<DWORD>(text.size()),
                                  {0, y}, &read);
    // After a failed read the count is 0 and the result empty. Unwritten cells read back as
    // blanks, so trailing spaces are cut, including any that a message itself ended with.
    text.resize(read);
    while (!text.empty() && text.back() == L' ') text.pop_back();
    return text;
  }

  WORD attribute(SHORT y) const {
    WORD attr = 0;
    DWORD read = 0;
    ::ReadConsoleOutputAttribute(buffer_.get(), &attr, 1, {0, y}, &read);
    return attr;
  }

  WORD current_attribute() const {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    ::GetConsoleScreenBufferInfo(buffer_.get(), &info);
    return info.wAttributes;
  }

 private:
  UniqueFileHandle buffer_;
  HANDLE previous_ = nullptr;
};

TEST(LogConsole, MessageAloneInItsColourThenTheOldColourAgain) {
  ConsoleBuffer console;
  ASSERT_TRUE(console.ready()) << "no console for the test: " << ::GetLastError();
  ASSERT_TRUE(::SetConsoleTextAttribute(console.handle(), 0x17));  // white on blue
  reset_log_file();

  log_message(L"\u274C Ошибка: нет сети");
  log_message(L"\u26A0 Предупреждение");
  log_message(L"Найдена папка");
  log_message(L"Failed to fetch players");

  EXPECT_EQ(console.row(0), L"\u274C Ошибка: нет сети");
  EXPECT_EQ(console.row(3), L"Failed to fetch players");
  // Only the foreground digit changes: 0x17 keeps its background 0x10 and takes 0x0C, giving 0x1C.
  EXPECT_EQ(console.attribute(0), 0x1C);
  EXPECT_EQ(console.attribute(1), 0x1E);
  EXPECT_EQ(console.attribute(2), 0x1A);
  // "Failed" does not match the lower-case "failed", so this line keeps 0x17; it also shows that
  // the coloured lines before it restored the attribute.
  EXPECT_EQ(console.attribute(3), 0x17);
  EXPECT_EQ(console.current_attribute(), 0x17);

  const std::string log = test::read_file(app_data_dir() / "log.txt");
  // Searching from the bracket that closes the time stamp keeps the check independent of the
  // clock.
  EXPECT_NE(log.find("] Failed to fetch players\r\n"), std::string::npos) << log;
}

TEST(LogConsole, WithoutStandardOutputOnlyTheDebuggerSeesTheLine) {
  const HANDLE previous = ::GetStdHandle(STD_OUTPUT_HANDLE);
  ASSERT_TRUE(::SetStdHandle(STD_OUTPUT_HANDLE, nullptr));
  // Emptied first, so that lines from an earlier test cannot fail the check below.
  reset_log_file();
  log_message(L"nobody reads this");
  ::SetStdHandle(STD_OUTPUT_HANDLE, previous);
  EXPECT_EQ(test::read_file(app_data_dir() / "log.txt"), "");
}

}  // namespace
}  // namespace quillfen::config
