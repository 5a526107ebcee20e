// The screens' own console calls on a real console: a screen line is not a log
// line, but it still comes after the log lines queued before it.
#include "app/shell/console.h"

#include "app/log/log.h"
#include "app/paths/paths.h"
#include "app/i18n/keyed_lines.h"
#include "app/i18n/keys.h"
#include "app/i18n/localization.h"
#include "test_support/console_buffer_win.h"
#include "test_support/temp_dir.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace quillfen::shell {
namespace {

using test::ConsoleBuffer;

TEST(ScreenLines, DrawnAfterTheQueuedLogLinesInTheCurrentColours) {
  ConsoleBuffer console;
  ASSERT_TRUE(console.ready()) << "no console for the test: " << ::GetLastError();
  ASSERT_TRUE(::SetConsoleTextAttribute(console.handle(), 0x17));  // white on blue
  logging::reset_log_file();
  i18n::load_language(i18n::ukrainian);

  i18n::say(i18n::keys::fetch_failed);  // queued for the console writer's thread
  print_line(i18n::localized(i18n::keys::settings_title));
  print_toggle_row(1, i18n::localized(i18n::keys::font_style_bold), true);
  print_line(i18n::localized(i18n::keys::enter_choice_1_3));
  ASSERT_TRUE(logging::wait_for_console_log(std::chrono::seconds(5)));

  EXPECT_EQ(console.row(0), L"Не вдалося отримати список гравців");
  EXPECT_EQ(console.attribute(0), 0x1C);  // an error row, red in Ukrainian too
  EXPECT_EQ(console.row(1), L"Налаштування:");
  EXPECT_EQ(console.attribute(1), 0x17);
  EXPECT_EQ(console.row(2), L"  [1] Жирний (новий) - УВІМК");  // the table's word, not "ВКЛ"
  EXPECT_EQ(console.row(3), L"Введіть 1-3 і натисніть Enter:");
  EXPECT_EQ(console.current_attribute(), 0x17);

  // log.txt shows what was asked, in order, among the log lines.
  const std::string log = test::read_file(paths::app_data_dir() / "log.txt");
  const std::size_t failed = log.find("] \xD0\x9D\xD0\xB5 \xD0\xB2\xD0\xB4\xD0\xB0");  // "Не вда"
  const std::size_t title = log.find("] \xD0\x9D\xD0\xB0\xD0\xBB");                 // "Нал"
  ASSERT_NE(failed, std::string::npos) << log;
  ASSERT_NE(title, std::string::npos) << log;
  EXPECT_LT(failed, title);
  i18n::load_language(i18n::russian);
}

}  // namespace
}  // namespace quillfen::shell
