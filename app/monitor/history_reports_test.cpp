/*
 * Checks the digit grouping for a language passed in, then the whole progress line, which takes
 * its language from the one loaded last.
 */
#include "app/monitor/history_reports.h"

#include <gtest/gtest.h>

#include "app/i18n/localization.h"

namespace quillfen::monitor {
namespace {

// The cases sit on the edges of grouping: 999 stays whole, 1000 is the first count with a
// separator, 1234567 needs two.
TEST(HistoryReports, CountsAreGroupedAsEachLanguageWritesThem) {
  struct Case {
    std::size_t n;
    int language;
    std::wstring_view expected;
  };
  const Case cases[] = {
      {0, i18n::english, L"0"},         {999, i18n::english, L"999"},
      {1000, i18n::english, L"1,000"},  {1234567, i18n::english, L"1,234,567"},
      {10000, i18n::russian, L"10 000"}, {123456, i18n::ukrainian, L"123 456"},
  };
  for (const Case& c : cases) EXPECT_EQ(grouped_count(c.n, c.language), c.expected) << c.n;
}

// history_progress_line has no language argument, so each load_language must come before the line
// it is meant for.
TEST(HistoryReports, TheProgressLineFillsBothCountsInEveryLanguage) {
  i18n::load_language(i18n::english);
  EXPECT_EQ(history_progress_line(1234, 10000), L"Reading saved battles: 1,234 of 10,000");
  i18n::load_language(i18n::ukrainian);
  EXPECT_EQ(history_progress_line(5, 1000), L"Читання збережених боїв: 5 з 1 000");
  i18n::load_language(i18n::russian);
  EXPECT_EQ(history_progress_line(5, 7), L"Чтение сохранённых боёв: 5 из 7");
}

}  // namespace
}  // namespace quillfen::monitor
