#include "app/log/log.h"

#include "app/log/log_output.h"

#include "app/paths/paths.h"
#include "quillfen/library.h"
#include "test_support/local_app_data.h"
#include "test_support/temp_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace quillfen::logging {
namespace {

// The program's own application folder (test_support/local_app_data.h).
[[maybe_unused]] ::testing::Environment* const registered =
    ::testing::AddGlobalTestEnvironment(new test::LocalAppDataEnvironment);


std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

std::string log_text() { return test::read_file(paths::app_data_dir() / "log.txt"); }

int32_t cancel_at_once(void*) { return 1; }

// Makes the library write one line of its own into the shared log.txt: an export
// cancelled before it starts logs that and touches no file and no network.
void library_logs_a_line() {
  quillfen_context* const context = quillfen_context_from_environment(QUILLFEN_PUBLISHER_WARGAMING);
  quillfen_export_options options{};
  options.is_cancelled = cancel_at_once;
  EXPECT_EQ(quillfen_export(context, u"no-such-recording", u"no-such-players.json", &options), 1);
  quillfen_context_free(context);
}

// "[hh:mm:ss] " in front of every line of ours.
const std::regex stamp_pattern(R"(^\[\d\d:\d\d:\d\d\] )");

TEST(Log, LinesAreStampedUtf8WithCrLfAndResetEmptiesTheFile) {
  reset_log_file();
  EXPECT_EQ(log_text(), "");

  log_to_file(L"Найдена папка \u2705");
  log_message(L"Failed to fetch players");
  library_logs_a_line();  // the library's own line, between ours
  log_to_file(L"after");

  const std::vector<std::string> lines = lines_of(log_text());
  ASSERT_EQ(lines.size(), 4u) << log_text();
  EXPECT_TRUE(std::regex_search(lines[0], stamp_pattern));
  EXPECT_EQ(lines[0].substr(11), "Найдена папка \xE2\x9C\x85\r");
  EXPECT_EQ(lines[1].substr(11), "Failed to fetch players\r");
  // The library's line as the library writes it: no stamp of ours, no CR.
  ASSERT_EQ(lines[2].rfind("[export] ", 0), 0u) << lines[2];
  EXPECT_NE(lines[2].back(), '\r');
  EXPECT_EQ(lines[3].substr(11), "after\r");
  EXPECT_NE(log_text().substr(0, 3), "\xEF\xBB\xBF");  // no byte order mark

  reset_log_file();
  EXPECT_EQ(log_text(), "");
}

// A screen's line (a menu title, a prompt) is drawn by the screen itself: log.txt
// records it among the log lines, in call order, but the console queue never sees it.
TEST(Log, AScreenLineReachesTheFileButNotTheConsoleQueue) {
  reset_log_file();
  ASSERT_TRUE(wait_for_console_log(std::chrono::seconds(5)));  // earlier tests' lines
  std::vector<std::wstring> console;
  const ConsoleWriter previous = replace_console_writer(
      [&](std::wstring_view message, Severity, LineTint) { console.emplace_back(message); });
  log_message(L"before", Severity::warning);
  log_screen_line(L"Main menu:");
  log_message(L"after");
  ASSERT_TRUE(wait_for_console_log(std::chrono::seconds(5)));
  (void)replace_console_writer(previous);

  EXPECT_EQ(console, (std::vector<std::wstring>{L"before", L"after"}));
  const std::vector<std::string> lines = lines_of(log_text());
  ASSERT_EQ(lines.size(), 3u) << log_text();
  EXPECT_EQ(lines[0].substr(11), "before\r");
  EXPECT_EQ(lines[1].substr(11), "Main menu:\r");
  EXPECT_TRUE(std::regex_search(lines[1], stamp_pattern));
  EXPECT_EQ(lines[2].substr(11), "after\r");
}

TEST(Log, TwoThreadsLoggingAtOnceLoseNoLineAndMixNone) {
  reset_log_file();
  constexpr int per_thread = 300;
  auto writer = [](const wchar_t* who, bool console) {
    for (int i = 0; i < per_thread; ++i) {
      const std::wstring message = std::wstring(who) + L" строка " + std::to_wstring(i);
      if (console) {
        log_message(message);
      } else {
        log_to_file(message);
      }
    }
  };
  std::thread a(writer, L"A", true);
  std::thread b(writer, L"B", false);
  a.join();
  b.join();

  std::set<std::string> seen;
  for (const std::string& line : lines_of(log_text())) {
    ASSERT_TRUE(std::regex_search(line, stamp_pattern)) << line;
    ASSERT_EQ(line.back(), '\r') << line;
    seen.insert(line.substr(11, line.size() - 12));
  }
  EXPECT_EQ(seen.size(), 2u * per_thread);
  for (int i = 0; i < per_thread; ++i) {
    EXPECT_TRUE(seen.count("A строка " + std::to_string(i))) << i;
    EXPECT_TRUE(seen.count("B строка " + std::to_string(i))) << i;
  }
}

}  // namespace
}  // namespace quillfen::logging
