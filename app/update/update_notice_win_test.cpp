#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "app/update/update_notice.h"
#include "common/owners.h"

namespace quillfen::update {
namespace {

// The notice goes to whatever console the standard output handle names; the test
// gives it a screen buffer of its own and reads the cells back.
class ConsoleBuffer {
 public:
  ConsoleBuffer() {
    // ctest hands the program pipes, not a console: take a fresh one (under Wine
    // its host needs the X display that the test script provides).
    FreeConsole();
    if (!AllocConsole()) return;
    buffer_.reset(CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                            CONSOLE_TEXTMODE_BUFFER, nullptr));
    if (!buffer_) return;
    previous_ = GetStdHandle(STD_OUTPUT_HANDLE);
    SetStdHandle(STD_OUTPUT_HANDLE, buffer_.get());
  }
  ~ConsoleBuffer() {
    if (buffer_) SetStdHandle(STD_OUTPUT_HANDLE, previous_);
  }
  ConsoleBuffer(const ConsoleBuffer&) = delete;
  ConsoleBuffer& operator=(const ConsoleBuffer&) = delete;

  bool ready() const { return buffer_.valid(); }
  HANDLE handle() const { return buffer_.get(); }

  std::wstring row(SHORT y) const {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    GetConsoleScreenBufferInfo(buffer_.get(), &info);
    std::wstring text(static_cast<std::size_t>(info.dwSize.X), L' ');
    DWORD read = 0;
    ReadConsoleOutputCharacterW(buffer_.get(), text.data(), static_cast<DWORD>(text.size()), {0, y}, &read);
    text.resize(read);
    while (!text.empty() && text.back() == L' ') text.pop_back();
    return text;
  }

  WORD attribute(SHORT y) const {
    WORD attr = 0;
    DWORD read = 0;
    ReadConsoleOutputAttribute(buffer_.get(), &attr, 1, {0, y}, &read);
    return attr;
  }

 private:
  UniqueFileHandle buffer_;
  HANDLE previous_ = nullptr;
};

TEST(UpdateNoticeConsole, RedLinesThenThePreviousColour) {
  ConsoleBuffer console;
  ASSERT_TRUE(console.ready()) << "no console for the test: " << GetLastError();
  ASSERT_TRUE(SetConsoleTextAttribute(console.handle(), 0x17));  // white on blue

  UpdateInfo info;
  info.version = "1.8.0";
  info.download_url = "https://example.invalid/q.zip";
  info.update_available = true;
  show_update_notice(info);

  EXPECT_EQ(console.row(0), L"");
  EXPECT_EQ(console.row(1), std::wstring(40, L'='));
  EXPECT_EQ(console.row(2), L"  Доступна новая версия: v1.8.0");
  EXPECT_EQ(console.row(3), L"  Скачать: https://example.invalid/q.zip");
  EXPECT_EQ(console.row(4), std::wstring(40, L'='));
  EXPECT_EQ(console.attribute(1), 12);
  EXPECT_EQ(console.attribute(3), 12);

  CONSOLE_SCREEN_BUFFER_INFO after{};
  ASSERT_TRUE(GetConsoleScreenBufferInfo(console.handle(), &after));
  EXPECT_EQ(after.wAttributes, 0x17);
  EXPECT_EQ(after.dwCursorPosition.Y, 6);  // after the closing empty line

  // Without an update nothing is written.
  info.update_available = false;
  show_update_notice(info);
  ASSERT_TRUE(GetConsoleScreenBufferInfo(console.handle(), &after));
  EXPECT_EQ(after.dwCursorPosition.Y, 6);
}

}  // namespace
}  // namespace quillfen::update
