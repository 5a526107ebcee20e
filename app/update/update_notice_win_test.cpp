// show_update_notice on a real console: the notice goes to whatever console the
// standard output handle names, so the test gives it a screen buffer of its own and
// reads the cells back.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "app/i18n/localization.h"
#include "app/update/update_notice.h"
#include "test_support/console_buffer_win.h"

namespace quillfen::update {
namespace {

using test::ConsoleBuffer;

TEST(UpdateNoticeConsole, RedLinesThenThePreviousColour) {
  ConsoleBuffer console;
  ASSERT_TRUE(console.ready()) << "no console for the test: " << GetLastError();
  ASSERT_TRUE(SetConsoleTextAttribute(console.handle(), 0x17));  // white on blue

  UpdateInfo info;
  info.version = "1.8.0";
  info.download_url = "https://example.invalid/q.zip";
  info.update_available = true;
  i18n::load_language(i18n::russian);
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
