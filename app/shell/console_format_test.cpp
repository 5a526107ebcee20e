/*
 * Checks the banner's layout and the console text rules by comparing returned strings and numbers,
 * so no console is needed. The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/shell/banner.h"
#include "app/shell/console_format.h"

namespace quillfen::shell {
namespace {

TEST(Banner, SevenRowsOfBlockLettersWithinTheConsoleWidth) {
  const std::wstring_view banner = banner_text();
  // Six rows of 95 characters and one of 96, each with its two-character line end: 6 * 97 + 98 =
  // 680.
  EXPECT_EQ(banner.size(), 680u);
  std::size_t start = 0;
  int row = 0;
  for (std::size_t end; (end = banner.find(L"\r\n", start)) != std::wstring_view::npos;
       start = end + 2, ++row) {
    const std::wstring_view text = banner.substr(start, end - start);
    SCOPED_TRACE(row);
    if (row < 6) {
      EXPECT_EQ(text.size(), 95u);
      EXPECT_EQ(text.find_first_not_of(L" █╗╔═║╚╝"), std::wstring_view::npos);
      // The sixth row is left out: it needs no full block, only characters from the set above.
      if (row < 5) {
        EXPECT_NE(text.find(L'█'), std::wstring_view::npos);
      }
    } else {
      EXPECT_EQ(text, std::wstring(96, L' '));
    }
  }
  EXPECT_EQ(row, 7);
  // Holds only when the banner ends with a line break, since the loop does not visit text after
  // the last one.
  EXPECT_EQ(start, banner.size());
}

TEST(SortNumbering, OwnNumberingIsDroppedOnce) {
  const struct {
    std::wstring_view in, out;
  } cases[] = {
      {L"  [3] By win rate", L"By win rate"},
      {L"\t [1]Like in game", L"Like in game"},
      {L"By battles", L"By battles"},
      {L"  [2 no closing bracket", L"[2 no closing bracket"},
      {L"[1] [2] twice", L"[2] twice"},
      {L"   ", L""},
  };
  for (const auto& c : cases) EXPECT_EQ(strip_sort_numbering(c.in), c.out) << c.in.data();
}

TEST(ConsoleLine, OnlyLineEndsAreRemoved) {
  EXPECT_EQ(strip_line_end(L"1\r\n"), L"1");
  EXPECT_EQ(strip_line_end(L"\r\n"), L"");
  EXPECT_EQ(strip_line_end(L" 1 \r\n"), L" 1 ");
  // Trimming stops at "b", so the line feed inside the text stays.
  EXPECT_EQ(strip_line_end(L"a\nb\n\r"), L"a\nb");
}

TEST(MenuChoice, OnlyTheBareDigitCounts) {
  EXPECT_EQ(exact_choice(L"1", 3), 1);
  EXPECT_EQ(exact_choice(L"3", 3), 3);
  for (std::wstring_view bad : {L"4", L"0", L" 1", L"1 ", L"", L"11", L"x", L"+1"}) {
    EXPECT_EQ(exact_choice(bad, 3), 0) << std::wstring(bad).c_str();
  }
  EXPECT_EQ(exact_choice(L"10", 10), 10);
  EXPECT_EQ(exact_choice(L"9", 10), 9);
  // "11" parses but exceeds the maximum; "010" and "100" already fail on length.
  for (std::wstring_view bad : {L"11", L"010", L"1 0", L"100", L"1x"}) {
    EXPECT_EQ(exact_choice(bad, 10), 0) << std::wstring(bad).c_str();
  }
}

TEST(RowTexts, WithoutAConsoleRowsBecomeOneText) {
  EXPECT_EQ(menu_row_text(L"[2]", L"Settings"), L"[2] Settings");
  EXPECT_EQ(toggle_row_text(6, L"Smart display", L"OFF"), L"[6] Smart display - OFF");
  // 0x1F keeps its background 0x10, and 0x0A replaces the foreground: 0x1A.
  EXPECT_EQ(with_foreground(0x1F, kLightGreen), 0x1A);
}

}  // namespace
}  // namespace quillfen::shell
