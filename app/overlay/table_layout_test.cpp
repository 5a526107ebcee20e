// The column layout of one window with a measure of 7 pixels a character at scale
// 1: widths from the texts within each column's limits, the tank-statistics pair,
// the averages label, a failure text, the work area, the DPI scale, the mirrored
// enemies window and the streamer marker's title row.
#include "app/overlay/table_layout.h"

#include <gtest/gtest.h>

#include <string>

#include "app/overlay/table_rows_test.h"

namespace quillfen::overlay {
namespace {

MeasureText seven_per_char(float factor = 1.0f) {
  return [factor](std::wstring_view text) {
    return static_cast<int>(static_cast<float>(text.size()) * 7.0f * factor);
  };
}

using testing_rows::row;
using testing_rows::table_of;

LayoutInput input(float factor = 1.0f) {
  LayoutInput in;
  in.factor = factor;
  in.max_nick_chars = 20;
  in.available_width = 1920;
  in.tank_stats_label = L"In this tank";  // 12 characters: 84 px
  in.averages_label = L"Average";         // 7 characters: 49 px
  return in;
}

TEST(TableLayout, WidthsFollowTheTextsWithinTheColumnsLimits) {
  const ColumnBoxes col =
      layout_columns(table_of({row(u"Commander_Long_Name")}), input(), seven_per_char());
  EXPECT_EQ(col[kNick].width, 19 * 7 + 12);  // measured + pad, above the 140 floor
  EXPECT_EQ(col[kTank].width, 60);           // "T-34" is below its floor
  EXPECT_EQ(col[kWinRate].width, 70);
  EXPECT_EQ(col[kDamage].width, 80);
  EXPECT_FALSE(col[kTankBattles].visible || col[kTankWinRate].visible);
  // Left to right from the margin.
  EXPECT_EQ(col[kNick].x, 10);
  EXPECT_EQ(col[kTank].x, col[kNick].x + col[kNick].width);
  EXPECT_EQ(col[kBattles].x, col[kTank].x + col[kTank].width);
  EXPECT_EQ(columns_width(col, 1.0f), col[kDamage].x + col[kDamage].width);

  // A nickname longer than anything sensible stops at the column's ceiling; short
  // nick settings lower the floor.
  EXPECT_EQ(layout_columns(table_of({row(std::u16string(100, u'x'))}), input(),
                           seven_per_char())[kNick].width,
            480);
  LayoutInput short_nicks = input();
  short_nicks.max_nick_chars = 10;
  EXPECT_EQ(layout_columns(table_of({row(u"Ann")}), short_nicks, seven_per_char())[kNick].width,
            70);
  // A platoon member's name has the icon beside it.
  TableRow mate = row(u"Commander_Long_Name");
  mate.platoon_number = 1;
  EXPECT_EQ(layout_columns(table_of({mate}), input(), seven_per_char())[kNick].width,
            19 * 7 + 18 + 12);
}

TEST(TableLayout, TankStatisticsPairAveragesAndFailureText) {
  WindowTable table = table_of({row(u"Ann")});
  table.show_tank_stats = true;
  table.rows[0].tank_battles = u"12";
  table.rows[0].tank_win_rate = u"50.00%";
  ColumnBoxes col = layout_columns(table, input(), seven_per_char());
  ASSERT_TRUE(col[kTankBattles].visible && col[kTankWinRate].visible);
  EXPECT_EQ(col[kTankBattles].width, 60);
  EXPECT_EQ(col[kTankWinRate].width, 70);  // the pair (130) is wider than its header (96)
  LayoutInput long_label = input();
  long_label.tank_stats_label = std::wstring(30, L'x');  // 210 + 12 px
  col = layout_columns(table, long_label, seven_per_char());
  EXPECT_EQ(col[kTankBattles].width + col[kTankWinRate].width, 222);

  // The averages label fits in the name and tank columns.
  table.show_averages = true;
  LayoutInput long_average = input();
  long_average.averages_label = std::wstring(25, L'a');  // 175 + 12 px
  col = layout_columns(table, long_average, seven_per_char());
  EXPECT_EQ(col[kNick].width, 187);
  EXPECT_EQ(col[kTank].width, 187);

  // A failure text across the statistics columns widens the last of them.
  table.show_averages = false;
  table.statistics_failure = std::u16string(80, u'f');  // 560 + 12 px
  col = layout_columns(table, input(), seven_per_char());
  const auto [x, width] = statistics_span(col);
  EXPECT_EQ(x, col[kBattles].x);
  EXPECT_EQ(width, 572);
}

TEST(TableLayout, NarrowScreensSqueezeTheNamesAndTheEnemiesWindowIsMirrored) {
  LayoutInput narrow = input();
  narrow.available_width = 400;
  const ColumnBoxes squeezed =
      layout_columns(table_of({row(std::u16string(40, u'x'))}), narrow, seven_per_char());
  EXPECT_EQ(squeezed[kNick].width, 140);  // down to its floor, no further

  LayoutInput enemies = input();
  enemies.allies = false;
  const ColumnBoxes col = layout_columns(table_of({row(u"Ann")}), enemies, seven_per_char());
  EXPECT_EQ(col[kDamage].x, 10);
  EXPECT_GT(col[kNick].x, col[kTank].x);
  EXPECT_GT(col[kTank].x, col[kBattles].x);
}

TEST(TableLayout, EveryLengthFollowsTheScale) {
  const WindowTable table = table_of({row(u"Ann")});
  const ColumnBoxes one = layout_columns(table, input(1.0f), seven_per_char(1.0f));
  const ColumnBoxes two = layout_columns(table, input(2.0f), seven_per_char(2.0f));
  for (int c = 0; c < kColumnCount; ++c) {
    EXPECT_EQ(two[c].width, 2 * one[c].width) << c;
    EXPECT_EQ(two[c].x, 2 * one[c].x) << c;
  }
  EXPECT_EQ(window_width(two, 2.0f, 0), 2 * window_width(one, 1.0f, 0));
  // The minimum width beats narrow columns (the tank column alone).
  WindowTable tanks_only = table;
  tanks_only.columns.nick = false;
  tanks_only.show_battles = tanks_only.show_win_rate = tanks_only.show_avg_damage = false;
  EXPECT_EQ(window_width(layout_columns(tanks_only, input(1.0f), seven_per_char(1.0f)), 1.0f, 0),
            320);
  EXPECT_EQ(window_width(layout_columns(tanks_only, input(2.0f), seven_per_char(2.0f)), 2.0f, 0),
            640);
}

TEST(TableLayout, TheStreamerMarkerWidensTheWindowToItsTitleRow) {
  const ColumnBoxes col = layout_columns(table_of({row(u"Ann")}), input(), seven_per_char());
  const int title_row = streamer_title_row_width(1.0f, 300, 120);
  EXPECT_EQ(title_row, 10 + 300 + 16 + 120 + 10);
  EXPECT_EQ(window_width(col, 1.0f, title_row), title_row);
}

// Remembered numbers bring the age column at the outer end of each window, as wide
// as its longest note; the failure text's span leaves it out.
TEST(TableLayout, TheAgeColumnComesWithRememberedNumbers) {
  EXPECT_FALSE(layout_columns(table_of({row(u"A")}), input(), seven_per_char())[kAge].visible);
  std::vector<TableRow> rows = {row(u"A"), row(u"B"), row(u"C")};
  rows[0].age = u"3 d";
  rows[1].age = u"12 min";  // 6 characters: 42 px
  WindowTable table = table_of(rows);
  table.statistics_failure = u"API down";
  for (bool allies : {true, false}) {
    LayoutInput in = input();
    in.allies = allies;
    const ColumnBoxes col = layout_columns(table, in, seven_per_char());
    ASSERT_TRUE(col[kAge].visible);
    EXPECT_EQ(col[kAge].width, 42 + 12);
    if (allies) {
      EXPECT_EQ(col[kAge].x, col[kDamage].x + col[kDamage].width);
    } else {
      EXPECT_EQ(col[kAge].x, 10);
      EXPECT_EQ(col[kDamage].x, col[kAge].x + col[kAge].width);
    }
    const auto [x, width] = statistics_span(col);
    EXPECT_EQ(x + width, allies ? col[kAge].x : col[kNick].x - col[kTank].width) << allies;
    EXPECT_EQ(columns_width(col, 1.0f), col[kNick].width + col[kTank].width + col[kBattles].width +
                                            col[kWinRate].width + col[kDamage].width +
                                            col[kAge].width + 10);
  }
}

}  // namespace
}  // namespace quillfen::overlay
