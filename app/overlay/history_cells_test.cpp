/*
 * Checks the two history texts against tables of cases, each giving the input and the exact
 * expected result. The session line depends on the language loaded at that moment, so its test
 * switches that shared state and puts it back. The cell depends only on its arguments: the counts,
 * streamer mode, the UTC offset and the palette.
 */
#include "app/overlay/history_cells.h"

#include <gtest/gtest.h>

#include "app/i18n/localization.h"

namespace quillfen::overlay {
namespace {

TEST(SessionText, InEachLanguageWithItsNumberGrouping) {
  struct Case {
    int language;
    SessionSummary session;
    std::wstring expected;
  };
  // 4 of 7 is 57.1 % and 2 of 3 is 66.7 %, so 67 shows rounding, not truncation.
  const Case cases[] = {
      {i18n::english, {7, 4, 1820}, L"Session: 7 battles, 57 % wins, 1,820 damage"},
      {i18n::english, {1, 0, 950}, L"Session: 1 battle, 0 % wins, 950 damage"},
      {i18n::english, {3, 2, std::nullopt}, L"Session: 3 battles, 67 % wins, ? damage"},
      {i18n::russian, {7, 4, 1820}, L"Сессия: боёв 7, побед 57 %, урон 1 820"},
      {i18n::ukrainian, {1200, 600, 2001},
       L"Сесія: боїв 1 200, перемог 50 %, шкода 2 001"},
  };
  for (const Case& c : cases) {
    i18n::load_language(c.language);
    EXPECT_EQ(session_text(c.session), c.expected) << c.language;
  }
  // The loaded language outlives the test; later ones would otherwise start in Ukrainian.
  i18n::load_language(i18n::english);
}

TEST(MetBeforeCell, CountDayAndColourOfTheMostlySide) {
  const Palette& p = palette_of(ColourScheme::standard);
  // 2027-01-04 22:30 UTC: the 5th one hour east of UTC.
  constexpr std::int64_t kLate = 1799101800;
  struct Case {
    MetBefore met;
    bool streamer;
    std::int32_t offset;
    MetBeforeCell expected;
  };
  // Counts decide the colour, wins do not: 1 with and 1 against is plain although only the first
  // was won. An offset of 7200 moves 22:30 to 00:30 the next day, hence 05.01.
  const Case cases[] = {
      {{1, 2, 1, 1, 0, kLate}, false, 0, {u"3\u00D7 04.01", p.mostly_with}},
      {{1, 2, 1, 1, 0, kLate}, false, 7200, {u"3\u00D7 05.01", p.mostly_with}},
      {{1, 0, 0, 2, 2, kLate}, false, 0, {u"2\u00D7 04.01", p.mostly_against}},
      {{1, 1, 1, 1, 0, kLate}, false, 0, {u"2\u00D7 04.01", p.plain}},
      {{1, 2, 1, 1, 0, kLate}, true, 0, {u"3\u00D7", p.mostly_with}},  // no date for viewers
      {{1, 0, 0, 0, 0, 0}, false, 0, {}},                               // never met
      {{1, 1, 0, 0, 0, 951782400}, false, 0, {u"1\u00D7 29.02", p.mostly_with}},  // 2000
  };
  for (const Case& c : cases) {
    EXPECT_EQ(met_before_cell(c.met, c.streamer, c.offset, p), c.expected)
        << c.met.with_battles << "/" << c.met.against_battles << " " << c.offset;
  }
  const Palette& blind = palette_of(ColourScheme::colour_blind);
  EXPECT_EQ(met_before_cell({1, 0, 0, 1, 0, kLate}, false, 0, blind).colour, blind.mostly_against);
}

}  // namespace
}  // namespace quillfen::overlay
