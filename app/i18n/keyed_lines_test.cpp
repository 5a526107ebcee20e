// Keyed lines on the log's console: the colour of a text comes from its row, so the
// same line is red, yellow or plain in every language, whatever its words.
#include "app/i18n/keyed_lines.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/log/log.h"
#include "app/log/log_format.h"
#include "app/log/log_output.h"
#include "app/i18n/keys.h"
#include "app/i18n/localization.h"
#include "app/i18n/string_table.h"

namespace quillfen::i18n {
namespace {

using logging::Severity;

struct ConsoleLine {
  std::wstring message;
  Severity severity;
};

// Lines logged before, by earlier tests, reach their own console first.
bool earlier_lines_written() { return logging::wait_for_console_log(std::chrono::seconds(5)); }

// Puts a console of the test's own in the log's place while it lives.
class CapturedConsole {
 public:
  CapturedConsole()
      : ready_(earlier_lines_written()),
        previous_(logging::replace_console_writer([this](std::wstring_view message, Severity severity, logging::LineTint) {
          lines_.push_back({std::wstring(message), severity});
        })) {}
  ~CapturedConsole() { (void)logging::replace_console_writer(previous_); }
  CapturedConsole(const CapturedConsole&) = delete;
  CapturedConsole& operator=(const CapturedConsole&) = delete;

  // Every line logged so far, once the console writer's thread has written them.
  std::vector<ConsoleLine> lines() {
    EXPECT_TRUE(ready_);
    EXPECT_TRUE(logging::wait_for_console_log(std::chrono::seconds(5)));
    return std::exchange(lines_, {});
  }

 private:
  bool ready_;
  std::vector<ConsoleLine> lines_;  // written by the console writer's thread only
  logging::ConsoleWriter previous_;
};

std::string name(std::wstring_view key) { return std::string(key.begin(), key.end()); }

// Severity is the row's, not guessed from the words: English "Failed to fetch
// players" holds no error word, and the Ukrainian error texts none of the Russian
// ones, yet both are errors.
TEST(KeyedLines, EveryRowKeepsItsSeverityInEveryLanguage) {
  CapturedConsole console;
  std::map<std::wstring_view, std::vector<Severity>> by_key;
  for (int language : {english, russian, ukrainian}) {
    load_language(language);
    for (const TableRow& row : table_rows()) say(row.key);
    const std::vector<ConsoleLine> lines = console.lines();
    ASSERT_EQ(lines.size(), table_rows().size()) << "language " << language;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const TableRow& row = table_rows()[i];
      EXPECT_EQ(lines[i].message, localized(row.key)) << name(row.key);
      by_key[row.key].push_back(lines[i].severity);
    }
  }
  for (const TableRow& row : table_rows()) {
    const std::vector<Severity>& seen = by_key[row.key];
    EXPECT_EQ(seen, std::vector<Severity>(3, row.severity)) << name(row.key);
  }
  // The ones players met uncoloured in English or Ukrainian, now red on any background.
  for (std::wstring_view key : {keys::fetch_failed, keys::export_error, keys::auto_copy_failed,
                                keys::cannot_find_replays_dir, keys::failed_register_hotkeys,
                                keys::open_recording_failed, keys::failure_request_limit}) {
    EXPECT_EQ(logging::coloured_attribute(0x17, by_key[key].at(0)), 0x1C) << name(key);
  }
}

TEST(KeyedLines, ALineThatNamesSomethingTakesItsKeysSeverityAndAnUnknownKeyIsInfo) {
  CapturedConsole console;
  load_language(ukrainian);
  say_with(keys::open_recording_failed, L"32");
  say_with(keys::found_replays_dir, L"D:\\replays");
  say(L"no_such_key");
  const std::vector<ConsoleLine> lines = console.lines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].message, localized(keys::open_recording_failed) + L" 32");
  EXPECT_EQ(lines[0].severity, Severity::error);
  EXPECT_EQ(lines[1].message, L"Знайдено папку з реплеями: D:\\replays");
  EXPECT_EQ(lines[1].severity, Severity::info);
  EXPECT_EQ(lines[2].message, L"");
  EXPECT_EQ(lines[2].severity, Severity::info);
}

}  // namespace
}  // namespace quillfen::i18n
