// One window's picture with a measure of 7 pixels a body character and 8 a title
// character at scale 1: the message states, the window's width, the header, the
// player rows (platoon icons and gunmarks, mirrored for the enemies), the failure
// span, the averages row with its hairline, streamer mode and the DPI scales.
#include "app/overlay/window_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/overlay/overlay_settings.h"
#include "app/overlay/table_rows_test.h"

namespace quillfen::overlay {
namespace {

MeasureFontText measure_at(float factor) {
  return [factor](TextFont font, std::wstring_view text) {
    const float per_char = font == TextFont::title ? 8.0f : 7.0f;
    return static_cast<int>(static_cast<float>(text.size()) * per_char * factor);
  };
}

using testing_rows::table_of;
// In a colour of its own, to see the cells keep their colours.
TableRow row(std::u16string nick, std::u16string tank = u"T-34") {
  TableRow r = testing_rows::row(std::move(nick), std::move(tank));
  r.battles_colour = palette::green;
  return r;
}

WindowInput input(bool allies = true) {
  WindowInput in;
  in.max_nick_chars = 20;
  in.allies = allies;
  in.available_width = 1920;
  in.labels = {L"Allies", L"Streamer", L"In this tank", L"Average", L"Fetch failed",
               L"Not in battle"};
  return in;
}

WindowPicture picture_of(const WindowTable& table, const WindowInput& in, float factor = 1.0f) {
  return lay_out_window(table, in, measure_at(factor));
}

std::vector<TextItem> texts(const WindowPicture& picture) {
  std::vector<TextItem> out;
  for (const PictureItem& item : picture.items) {
    if (const auto* text = std::get_if<TextItem>(&item)) out.push_back(*text);
  }
  return out;
}
std::vector<IconItem> icons(const WindowPicture& picture, IconSet set) {
  std::vector<IconItem> out;
  for (const PictureItem& item : picture.items) {
    const auto* icon = std::get_if<IconItem>(&item);
    if (icon && icon->set == set) out.push_back(*icon);
  }
  return out;
}
std::vector<LineItem> lines(const WindowPicture& picture) {
  std::vector<LineItem> out;
  for (const PictureItem& item : picture.items) {
    if (const auto* line = std::get_if<LineItem>(&item)) out.push_back(*line);
  }
  return out;
}
// The one text item that says `text`; fails the test when there is not exactly one.
TextItem text_saying(const WindowPicture& picture, const std::wstring& text) {
  std::vector<TextItem> found;
  for (const TextItem& item : texts(picture)) {
    if (item.text == text) found.push_back(item);
  }
  EXPECT_EQ(found.size(), 1u) << "texts saying this";
  return found.empty() ? TextItem{} : found[0];
}

TEST(WindowLayout, MessageStatesReplaceTheTable) {
  struct Case {
    const char* name;
    std::wstring status;
    bool error, in_battle;
    std::size_t other_window_rows;
    std::wstring shown;  // empty: a bare title
    Rgb colour;
    ColourScheme scheme = ColourScheme::standard;
  };
  const Rgb orange = palette_of(ColourScheme::colour_blind).failure;
  const Case cases[] = {
      {"status line", L"Reading", false, true, 3, L"Reading", palette::message_grey},
      {"status error", L"Broken", true, false, 0, L"Broken", palette::red},
      {"fetch failed", L"", false, true, 0, L"Fetch failed", palette::red},
      {"not in battle", L"", false, false, 0, L"Not in battle", palette::message_grey},
      {"the other window's battle", L"", false, true, 4, L"", palette::white},
      {"colour-blind status line", L"Reading", false, true, 3, L"Reading", palette::message_grey,
       ColourScheme::colour_blind},
      {"colour-blind status error", L"Broken", true, false, 0, L"Broken", orange,
       ColourScheme::colour_blind},
      {"colour-blind fetch failed", L"", false, true, 0, L"Fetch failed", orange,
       ColourScheme::colour_blind},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WindowTable table = table_of({});
    table.show_averages = true;  // no averages without rows
    table.other_window_rows = c.other_window_rows;
    WindowInput in = input();
    in.status_text = c.status;
    in.status_is_error = c.error;
    in.in_battle = c.in_battle;
    in.scheme = c.scheme;
    const WindowPicture picture = picture_of(table, in);
    EXPECT_FALSE(picture.shows_table);
    EXPECT_TRUE(lines(picture).empty());
    // The empty columns at their floors, the tank one as wide as the averages label.
    EXPECT_EQ(picture.width, 10 + 140 + (7 * 7 + 12) + 60 + 70 + 80);
    const std::vector<TextItem> shown = texts(picture);
    ASSERT_EQ(shown.size(), c.shown.empty() ? 1u : 2u);
    EXPECT_EQ(shown[0].text, L"Allies");
    EXPECT_EQ(shown[0].font, TextFont::title);
    if (c.shown.empty()) {
      EXPECT_EQ(picture.height, 30 + 10);
      continue;
    }
    const TextItem& message = shown[1];
    EXPECT_EQ(message.text, c.shown);
    EXPECT_EQ(message.colour, c.colour);
    EXPECT_EQ(message.align, TextAlign::center);
    EXPECT_EQ(message.box, (Box{10, 40, picture.width - 20, 40}));  // down to the window's edge
    EXPECT_EQ(picture.height, 30 + 40 + 10);
  }
}

TEST(WindowLayout, RowsWithPlatoonsAndGunmarksAreMirroredForTheEnemies) {
  TableRow mate = row(u"Ann");
  mate.platoon_number = 2;
  mate.gunmark_icon = 3;
  const WindowTable table = table_of({mate, row(u"Bob")});
  for (const bool allies : {true, false}) {
    SCOPED_TRACE(allies ? "allies" : "enemies");
    const WindowPicture picture = picture_of(table, input(allies));
    EXPECT_TRUE(picture.shows_table);
    // The margin, name 140 (its floor), tank and battles 60, win rate 70, damage 80.
    EXPECT_EQ(picture.width, 10 + 140 + 60 + 60 + 70 + 80);
    EXPECT_EQ(picture.height, 30 + 22 + 2 * 20 + 10);
    EXPECT_EQ(text_saying(picture, L"Allies").align,
              allies ? TextAlign::left : TextAlign::right);
    const int nick_x = allies ? 10 : 10 + 80 + 70 + 60 + 60;
    const int tank_x = allies ? 10 + 140 : 10 + 80 + 70 + 60;

    // The header icons are squares centred in their cells.
    const std::vector<IconItem> header = icons(picture, IconSet::header);
    ASSERT_EQ(header.size(), 5u);
    EXPECT_EQ(header[0].which, static_cast<int>(HeaderIcon::player));
    EXPECT_EQ(header[0].box, (Box{nick_x + (140 - 21) / 2, 30 + (18 - 21) / 2, 21, 21}));
    EXPECT_EQ(header[1].box, (Box{tank_x + (60 - 24) / 2, 30 + (18 - 24) / 2, 24, 24}));

    // The platoon icon at the name's outer end, the name beside it; in its colour
    // when the picture is missing.
    const std::vector<IconItem> platoon = icons(picture, IconSet::platoon);
    ASSERT_EQ(platoon.size(), 1u);
    EXPECT_EQ(platoon[0].which, 2);
    EXPECT_EQ(platoon[0].box, (Box{allies ? nick_x + 2 : nick_x + 140 - 18, 52 + 4, 14, 14}));
    EXPECT_EQ(platoon[0].fill_when_missing, palette::platoon_placeholder);
    const TextItem ann = text_saying(picture, L"Ann");
    EXPECT_EQ(ann.box.x, allies ? nick_x + 18 : nick_x);
    EXPECT_EQ(ann.box.width, 140 - 18);
    EXPECT_TRUE(ann.ellipsis);
    const TextItem bob = text_saying(picture, L"Bob");
    EXPECT_EQ(bob.box, (Box{nick_x, 72, 140, picture.height - 72}));

    // Gunmarks before the tank for allies, right after its text for the enemies.
    const std::vector<IconItem> marks = icons(picture, IconSet::gunmark);
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0].which, 3);
    EXPECT_EQ(marks[0].box, (Box{allies ? tank_x + 2 : tank_x + 4 * 7 + 4, 54, 18, 14}));

    // The numbers centred in their columns, in their colours.
    std::vector<TextItem> battles;
    for (const TextItem& t : texts(picture)) {
      if (t.text == L"1234") battles.push_back(t);
    }
    ASSERT_EQ(battles.size(), 2u);
    EXPECT_EQ(battles[0].box.x, allies ? 10 + 140 + 60 : 10 + 80 + 70);
    EXPECT_EQ(battles[0].align, TextAlign::center);
    EXPECT_EQ(battles[0].colour, palette::green);
  }
}

TEST(WindowLayout, WithoutTheNameThePlatoonIconLeadsTheTankCell) {
  TableRow mate = row(u"Ann");
  mate.platoon_number = 1;
  mate.gunmark_icon = 1;
  WindowTable table = table_of({mate});
  table.columns.nick = false;
  const WindowPicture picture = picture_of(table, input());
  EXPECT_TRUE(std::get_if<TextItem>(&picture.items[0]));
  const std::vector<IconItem> platoon = icons(picture, IconSet::platoon);
  ASSERT_EQ(platoon.size(), 1u);
  EXPECT_EQ(platoon[0].box.x, 10 + 2);
  EXPECT_EQ(icons(picture, IconSet::gunmark).at(0).box.x, 10 + 18 + 2);
  const TextItem tank = text_saying(picture, L"T-34");
  EXPECT_EQ(tank.box.x, 10 + 18 + 22);
  EXPECT_EQ(tank.box.width, 60 - 18 - 22);
}

TEST(WindowLayout, TheTankStatisticsHeaderSpansItsTwoColumns) {
  WindowTable table = table_of({row(u"Ann")});
  table.show_tank_stats = true;
  table.rows[0].tank_battles = u"12";
  table.rows[0].tank_win_rate = u"50.00%";
  for (const bool allies : {true, false}) {
    SCOPED_TRACE(allies ? "allies" : "enemies");
    const WindowPicture picture = picture_of(table, input(allies));
    const TextItem header = text_saying(picture, L"In this tank");
    EXPECT_EQ(header.box.x, allies ? 10 + 140 + 60 + 60 + 70 + 80 : 10);
    EXPECT_EQ(header.box.y, 28);
    EXPECT_EQ(header.box.width, 60 + 70);
    EXPECT_EQ(header.align, TextAlign::center);
    EXPECT_EQ(text_saying(picture, L"12").box.x, allies ? header.box.x : header.box.x + 70);
    EXPECT_EQ(picture.width, 10 + 140 + 60 + 60 + 70 + 80 + 60 + 70);
  }
}

TEST(WindowLayout, AFailureTextSpansTheStatisticsColumnsOfEveryRow) {
  WindowTable table = table_of({row(u"Ann"), row(u"Bob")});
  table.statistics_failure = u"API unreachable";
  table.show_averages = true;
  const WindowPicture picture = picture_of(table, input());
  std::vector<TextItem> failures;
  for (const TextItem& t : texts(picture)) {
    EXPECT_NE(t.text, L"1234");
    if (t.text == L"API unreachable") failures.push_back(t);
  }
  ASSERT_EQ(failures.size(), 2u);
  EXPECT_EQ(failures[1].box.x, 10 + 140 + (7 * 7 + 12));  // the tank column fits "Average"
  EXPECT_EQ(failures[1].box.y, 52 + 20);
  EXPECT_EQ(failures[1].box.width, 60 + 70 + 80);
  EXPECT_EQ(failures[1].colour, palette::red);
  EXPECT_TRUE(failures[1].ellipsis);
  WindowTable one = table_of({row(u"Ann")});
  one.statistics_failure = u"API unreachable";
  WindowInput colour_blind = input();
  colour_blind.scheme = ColourScheme::colour_blind;
  EXPECT_EQ(text_saying(picture_of(one, colour_blind), L"API unreachable").colour,
            palette_of(ColourScheme::colour_blind).failure);

  // No statistics column: nothing to span.
  table.show_battles = table.show_win_rate = table.show_avg_damage = false;
  for (const TextItem& t : texts(picture_of(table, input()))) {
    EXPECT_NE(t.text, L"API unreachable");
  }
}

// Rows with remembered numbers keep them, dimmed, beside the others' failure text,
// each with its age at the outer end; mirrored for the enemies.
TEST(WindowLayout, RememberedRowsKeepTheirNumbersBesideTheFailure) {
  TableRow known = row(u"Ann");
  known.battles = u"777";
  known.battles_colour = dimmed(palette::green);
  known.age = u"3 d";
  WindowTable table = table_of({known, row(u"Bob")});
  table.statistics_failure = u"API down";
  for (bool allies : {true, false}) {
    SCOPED_TRACE(allies ? "allies" : "enemies");
    const WindowPicture picture = picture_of(table, input(allies));
    const TextItem battles = text_saying(picture, L"777");
    EXPECT_EQ(battles.colour, dimmed(palette::green));
    EXPECT_EQ(battles.box.y, 52);
    const TextItem age = text_saying(picture, L"3 d");
    EXPECT_EQ(age.box.y, 52);
    EXPECT_EQ(age.colour, dimmed(palette::message_grey));
    EXPECT_EQ(age.box.width, 32 + 12);  // "3 d" is narrower than a column's least text
    // At the outer end: the window's right edge for the allies, the margin for the enemies.
    EXPECT_EQ(age.box.x, allies ? picture.width - age.box.width : 10);
    const TextItem failure = text_saying(picture, L"API down");
    EXPECT_EQ(failure.box.y, 52 + 20);
    EXPECT_LE(failure.box.x + failure.box.width, allies ? age.box.x : picture.width);
    EXPECT_GE(failure.box.x, allies ? 0 : age.box.x + age.box.width);
  }
}

TEST(WindowLayout, TheAveragesRowUnderAHairline) {
  WindowTable table = table_of({row(u"Ann")});
  table.show_averages = true;
  table.averages.battles = u"999";
  table.averages.battles_colour = palette::red;
  struct Case {
    bool allies;
    float scale;
    int dpi;
    int hairline;  // thicker only with the screen's DPI, not the player's scale
  };
  for (const Case c : {Case{true, 1.0f, 96, 1}, Case{false, 1.0f, 96, 1}, Case{true, 2.0f, 96, 1},
                       Case{true, 1.0f, 192, 2}, Case{false, 1.5f, 144, 2}}) {
    SCOPED_TRACE(testing::Message() << c.allies << " " << c.scale << " " << c.dpi);
    WindowInput in = input(c.allies);
    in.scale = c.scale;
    in.dpi = c.dpi;
    const float factor = c.scale * static_cast<float>(c.dpi) / 96.0f;
    const WindowPicture picture = picture_of(table, in, factor);
    auto S = [factor](int n) { return scaled(n, factor); };
    const int rows_end = S(30) + S(4) + S(18) + S(20);
    const std::vector<LineItem> line = lines(picture);
    ASSERT_EQ(line.size(), 1u);
    EXPECT_EQ(line[0].thickness, c.hairline);
    EXPECT_EQ(line[0].y1, rows_end + S(4));
    EXPECT_EQ(line[0].y2, line[0].y1);
    EXPECT_EQ(line[0].x1, S(10));
    EXPECT_EQ(line[0].x2, picture.width - S(10));
    EXPECT_EQ(line[0].colour, palette::separator);
    const TextItem label = text_saying(picture, L"Average");
    EXPECT_EQ(label.box.y, rows_end + S(8));
    // Allies: in the first column; enemies: at the window's right margin.
    EXPECT_EQ(label.box.x, S(10));
    EXPECT_EQ(label.box.width, c.allies ? S(140) : picture.width - S(20));
    EXPECT_EQ(label.align, c.allies ? TextAlign::left : TextAlign::right);
    const TextItem battles = text_saying(picture, L"999");
    EXPECT_EQ(battles.box.y, label.box.y);
    EXPECT_EQ(battles.colour, palette::red);
    EXPECT_EQ(picture.height, rows_end + S(8) + S(20) + S(10));
  }
}

// The met-before cell has a column of its own beside the nickname, on its inner
// side (mirrored for the enemies); the session line follows the averages and widens
// the window when it is longer than the table.
TEST(WindowLayout, TheMetBeforeColumnAndTheSessionLine) {
  TableRow met = row(u"Ann");
  met.met_before = u"12\u00D7 04.01";  // 9 characters: 63 px, 75 with the padding
  met.met_before_colour = palette::green;
  WindowTable table = table_of({met, row(u"Bob")});
  table.show_met_before = true;
  table.show_averages = true;
  for (const bool allies : {true, false}) {
    SCOPED_TRACE(allies ? "allies" : "enemies");
    const WindowPicture picture = picture_of(table, input(allies));
    // The tank column as wide as the averages label: 61.
    EXPECT_EQ(picture.width, 10 + 140 + 75 + 61 + 60 + 70 + 80);
    const TextItem cell = text_saying(picture, L"12\u00D7 04.01");
    EXPECT_EQ(cell.box.x, allies ? 10 + 140 : 10 + 80 + 70 + 60 + 61);
    EXPECT_EQ(cell.box.y, 30 + 22);
    EXPECT_EQ(cell.box.width, 75);
    EXPECT_EQ(cell.colour, palette::green);
    EXPECT_EQ(cell.align, TextAlign::center);
    EXPECT_EQ(text_saying(picture, L"Ann").box.x, allies ? 10 : 10 + 80 + 70 + 60 + 61 + 75);
    // The title, five cells a row, one met-before cell (Bob was never met), the
    // averages' label and numbers; no session line.
    EXPECT_EQ(texts(picture).size(), 1u + 2 * 5 + 1 + 4);
    EXPECT_EQ(picture.height, 30 + 22 + 2 * 20 + 8 + 20 + 10);
  }

  const std::wstring session = L"Session: 7 battles, 57 % wins, 1,820 damage";  // 43: 301 px
  table.session_line.assign(session.begin(), session.end());
  table.show_met_before = false;
  for (const bool allies : {true, false}) {
    SCOPED_TRACE(allies ? "allies, session" : "enemies, session");
    const WindowPicture picture = picture_of(table, input(allies));
    EXPECT_EQ(picture.width, 10 + 140 + 61 + 60 + 70 + 80);  // the table is wider
    const TextItem line = text_saying(picture, session);
    EXPECT_EQ(line.box.y, 30 + 22 + 2 * 20 + 8 + 20);
    EXPECT_EQ(line.box.x, 10);
    EXPECT_EQ(line.box.width, picture.width - 20);
    EXPECT_EQ(line.colour, palette::message_grey);
    EXPECT_EQ(line.align, allies ? TextAlign::left : TextAlign::right);
    EXPECT_EQ(picture.height, 30 + 22 + 2 * 20 + 8 + 20 + 20 + 10);
  }
  const std::wstring longer = session + L", and more words than the table is wide";  // 82
  table.session_line.assign(longer.begin(), longer.end());
  EXPECT_EQ(picture_of(table, input()).width, 82 * 7 + 20);
}

TEST(WindowLayout, EveryLengthFollowsTheScaleAndTheDpi) {
  TableRow mate = row(u"Commander_Long_Name", u"IS-7");
  mate.platoon_number = 1;
  mate.gunmark_icon = 2;
  WindowTable table = table_of({mate, row(u"Bob")});
  table.show_tank_stats = true;
  table.streamer_marker = true;
  const WindowPicture one = picture_of(table, input(false), 1.0f);
  struct Case {
    float scale;
    int dpi;
  };
  for (const Case c : {Case{2.0f, 96}, Case{1.0f, 192}}) {
    SCOPED_TRACE(c.dpi);
    WindowInput in = input(false);
    in.scale = c.scale;
    in.dpi = c.dpi;
    const WindowPicture two = picture_of(table, in, 2.0f);
    EXPECT_EQ(two.width, 2 * one.width);
    EXPECT_EQ(two.height, 2 * one.height);
    ASSERT_EQ(two.items.size(), one.items.size());
    for (std::size_t i = 0; i < one.items.size(); ++i) {
      const Box* a = nullptr;
      const Box* b = nullptr;
      if (const auto* t = std::get_if<TextItem>(&one.items[i])) a = &t->box;
      if (const auto* t = std::get_if<TextItem>(&two.items[i])) b = &t->box;
      if (const auto* t = std::get_if<IconItem>(&one.items[i])) a = &t->box;
      if (const auto* t = std::get_if<IconItem>(&two.items[i])) b = &t->box;
      ASSERT_TRUE(a && b) << i;
      // The header icons are centred with a rounding of their own.
      EXPECT_NEAR(b->x, 2 * a->x, 1) << i;
      EXPECT_NEAR(b->y, 2 * a->y, 1) << i;
      EXPECT_EQ(b->width, 2 * a->width) << i;
    }
  }
}

TEST(WindowLayout, TheStreamerMarkerSitsAtTheInnerEndOfAWidenedTitleRow) {
  WindowTable table = table_of({row(u"Ann")});
  table.streamer_marker = true;
  for (const bool allies : {true, false}) {
    SCOPED_TRACE(allies ? "allies" : "enemies");
    WindowInput in = input(allies);
    in.labels.title = std::wstring(40, L't');            // 320 px in the title font
    in.labels.streamer_marker = std::wstring(20, L'm');  // 140 px in the body font
    const WindowPicture picture = picture_of(table, in);
    EXPECT_EQ(picture.width, 10 + 320 + 16 + 140 + 10);
    const TextItem marker = text_saying(picture, in.labels.streamer_marker);
    EXPECT_EQ(marker.box, (Box{10, 7, picture.width - 20, picture.height - 7}));
    EXPECT_EQ(marker.align, allies ? TextAlign::right : TextAlign::left);
    EXPECT_EQ(marker.colour, palette::streamer_marker);
    EXPECT_EQ(marker.font, TextFont::body);
    EXPECT_EQ(text_saying(picture, in.labels.title).align,
              allies ? TextAlign::left : TextAlign::right);
  }
  // Without streamer mode there is no marker and the columns set the width.
  table.streamer_marker = false;
  WindowInput in = input();
  in.labels.title = std::wstring(40, L't');
  const WindowPicture plain = picture_of(table, in);
  EXPECT_EQ(plain.width, 10 + 140 + 60 + 60 + 70 + 80);
  for (const TextItem& t : texts(plain)) EXPECT_NE(t.text, L"Streamer");
}

}  // namespace
}  // namespace quillfen::overlay
