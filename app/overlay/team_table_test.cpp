#include "app/overlay/team_table.h"

#include <gtest/gtest.h>

#include "app/i18n/localization.h"

#include <limits>
#include <string>
#include <vector>

namespace quillfen::overlay {
namespace {

// Whatever a test does not set keeps its default, which serves as the unknown case: no win rate,
// no tank, no platoon mates.
OverlayPlayer player(std::string nick, int team) {
  OverlayPlayer p;
  p.nickname = std::move(nick);
  p.team_number = team;
  return p;
}

// Reduces a list to names in their present order, so one comparison checks both who is in it and
// how it is sorted.
std::vector<std::string> nicks(const std::vector<OverlayPlayer>& players) {
  std::vector<std::string> out;
  for (const auto& p : players) out.push_back(p.nickname);
  return out;
}

TEST(TeamSplit, AuthorsTeamIsTheAlliesWindow) {
  std::vector<OverlayPlayer> players = {player("a", 1), player("b", 2), player("c", 0),
                                        player("d", 3), player("e", 2)};
  // A player whose team was never set must land in neither window, just like teams 0 and 3.
  OverlayPlayer no_team;
  no_team.nickname = "x";
  players.push_back(no_team);
  // Without an author the user is taken to be on team 2.
  EXPECT_EQ(my_team(players), 2);
  // With the user on team 2 the allies window holds the file's team 2, still in input order.
  EXPECT_EQ(nicks(players_of_window(players, kAlliesTeam)), (std::vector<std::string>{"b", "e"}));
  EXPECT_EQ(nicks(players_of_window(players, kEnemiesTeam)), (std::vector<std::string>{"a"}));

  // Authors on teams other than 1 and 2 are passed over.
  players[2].is_author = true;  // team 0
  players[3].is_author = true;  // team 3
  players[0].is_author = true;  // team 1, but later in file order than... it is first
  // The authors with teams 0 and 3 do not count, so "a" decides.
  EXPECT_EQ(my_team(players), 1);
  players[0].is_author = false;
  players[4].is_author = true;  // team 2
  EXPECT_EQ(my_team(players), 2);
}

TEST(Sort, EachModeOrdersAndEndsWithTheNickname) {
  // A null class or name leaves the field unset, so missing values can be sorted too.
  auto tank = [](std::string nick, int level, const char* cls, const char* name) {
    OverlayPlayer p = player(std::move(nick), 1);
    p.tank_level = level;
    if (cls != nullptr) p.tank_class = cls;
    if (name != nullptr) p.tank_short = name;
    return p;
  };
  std::vector<OverlayPlayer> players = {
      tank("m", 8, "mediumTank", "B"), tank("h", 8, "heavyTank", "Z"),
      tank("t", 10, "AT-SPG", "A"),    tank("x", 8, nullptr, "A"),
      tank("m2", 8, "mediumTank", "A"), tank("b", 8, "mediumTank", "A"),
  };
  sort_players(players, 1);
  // Level first, highest on top, then class, tank name and nickname. At level 8 the heavy "h"
  // leads, the mediums with tank A precede the one with B, "b" beats "m2" on the nickname, and "x"
  // without a class comes last.
  EXPECT_EQ(nicks(players), (std::vector<std::string>{"t", "h", "b", "m2", "m", "x"}));
  sort_players(players, 2);
  // Here the tank name follows the level directly: b, m2 and x share tank A and fall into nickname
  // order, then come B and Z.
  EXPECT_EQ(nicks(players), (std::vector<std::string>{"t", "b", "m2", "x", "m", "h"}));
  sort_players(players, 99);  // unknown modes sort like mode 1
  EXPECT_EQ(nicks(players), (std::vector<std::string>{"t", "h", "b", "m2", "m", "x"}));

  std::vector<OverlayPlayer> stats = {player("none", 1), player("Bob", 1), player("alice", 1),
                                      player("_z", 1), player("top", 1)};
  // Three equal win rates leave the order to the nickname; "none" has no win rate and must come
  // last.
  stats[1].win_rate = 55.0f, stats[2].win_rate = 55.0f, stats[3].win_rate = 55.0f;
  stats[4].win_rate = 60.5f;
  stats[0].battles = 10, stats[4].battles = 10;
  stats[1].avg_damage = 1.0f, stats[4].avg_damage = -5.0f;
  sort_players(stats, 3);  // case-insensitive tie break; "_" before letters
  EXPECT_EQ(nicks(stats), (std::vector<std::string>{"top", "_z", "alice", "Bob", "none"}));
  sort_players(stats, 4);  // absent damage after any present value, even a negative one
  // The three players without damage are again in nickname order.
  EXPECT_EQ(nicks(stats), (std::vector<std::string>{"Bob", "top", "_z", "alice", "none"}));
  sort_players(stats, 5);
  // "none" and "top" tie at 10 battles, and the players without a battle count follow.
  EXPECT_EQ(nicks(stats), (std::vector<std::string>{"none", "top", "_z", "alice", "Bob"}));
}

TEST(SmartDisplay, NickOnlyWhenTanksRepeat) {
  std::vector<OverlayPlayer> players = {player("a", 1), player("b", 1), player("c", 1)};
  players[0].tank_short = "T-34";
  players[1].tank_short = "IS-7";
  DisplayFields fields;
  fields.nick = true;
  fields.tank = false;
  // Without smart mode the two switches pass through unchanged.
  EXPECT_TRUE(effective_columns(players, fields).nick);
  EXPECT_FALSE(effective_columns(players, fields).tank);
  // Smart mode overrides both switches: the tanks differ, so the nick goes and the tank appears,
  // although the fields say the opposite. One unknown tank is no repeat.
  fields.smart = true;
  EXPECT_FALSE(effective_columns(players, fields).nick);
  EXPECT_TRUE(effective_columns(players, fields).tank);
  players[2].tank_short = "IS-7";
  EXPECT_TRUE(effective_columns(players, fields).nick);
}

TEST(CellTexts, CutsCountUtf16UnitsWithTheStarAndEllipsis) {
  TextContext context;
  OverlayPlayer p = player("Abcdef", 1);
  p.is_author = true;
  context.max_nick_chars = 3;
  // The star and its space count towards the limit, the dots do not: 3 units leave the star, the
  // space and "A", and "..." is added on top.
  EXPECT_EQ(shown_nickname(p, context), u"\u2605 A...");
  context.max_nick_chars = 1;  // kept within 3..24
  EXPECT_EQ(shown_nickname(p, context), u"\u2605 A...");
  context.max_nick_chars = 24;
  EXPECT_EQ(shown_nickname(p, context), u"\u2605 Abcdef");
  // Cyrillic counts one unit per letter, not two bytes.
  OverlayPlayer cyr = player("\xd0\x98\xd0\xb2\xd0\xb0\xd0\xbd", 1);
  context.max_nick_chars = 4;
  // Four letters exactly fill the limit of 4, so nothing is cut; counting the 8 bytes would have
  // cut the name.
  EXPECT_EQ(shown_nickname(cyr, context), u"\u0418\u0432\u0430\u043d");

  // An empty result means that there is no replacement for this nickname.
  context.nick_replacement = [](std::string_view nick) {
    return nick == "Abcdef" ? std::string("Zed") : std::string();
  };
  context.max_nick_chars = 24;
  // The lookup gets the bare nickname, and the star is then put before the replacement.
  EXPECT_EQ(shown_nickname(p, context), u"\u2605 Zed");

  OverlayPlayer t = player("n", 1);
  t.tank_short = "ABCDEFGHIJKLMNOPQRST";
  // Tank names are cut after 10 units, whatever max_nick_chars says.
  EXPECT_EQ(shown_tank(t, context, false), u"ABCDEFGHIJ...");
  t.gunmarks = 2;
  // Gun marks lower the limit from 10 to 7.
  EXPECT_EQ(shown_tank(t, context, false), u"ABCDEFG...");
  t.gunmarks = 0;  // zero marks count as none
  t.tank_short = "ABCDEFGHIJ";
  EXPECT_EQ(shown_tank(t, context, false), u"ABCDEFGHIJ");
  t.is_author = true;
  // The star and its space take two of the 10 units, which leaves eight letters.
  EXPECT_EQ(shown_tank(t, context, true), u"\u2605 ABCDEFGH...");
  t.tank_short.reset();
  EXPECT_EQ(shown_tank(t, context, false), u"n/a");
  t.tank_id = 18241;  // a tank the list does not know
  EXPECT_EQ(shown_tank(t, context, false), u"#18241");

  OverlayPlayer n = player("n", 1);
  // A missing win rate or battle count reads as zero, while missing damage shows the placeholder.
  EXPECT_EQ(win_rate_text(n), u"0.00%");
  EXPECT_EQ(battles_text(n), u"0");
  EXPECT_EQ(avg_damage_text(n, context), u"n/a");
  // The largest 32-bit count must not turn negative, and damage is rounded rather than truncated:
  // 1234.6 gives 1235.
  n.win_rate = 51.234f, n.battles = 4294967295u, n.avg_damage = 1234.6f;
  EXPECT_EQ(win_rate_text(n), u"51.23%");
  EXPECT_EQ(battles_text(n), u"4294967295");
  EXPECT_EQ(avg_damage_text(n, context), u"1235");
}

TEST(Colours, RainbowTurnsOnceEveryThreeAndAHalfSeconds) {
  // The weak channels stay at 38 instead of 0 because the rainbow is not fully saturated: 255 *
  // 0.15 is about 38.
  EXPECT_EQ(rainbow_colour(0), (Rgb{255, 38, 38}));      // hue 0: red
  EXPECT_EQ(rainbow_colour(1200), (Rgb{38, 255, 38}));   // hue 120: green
  EXPECT_EQ(rainbow_colour(2400), (Rgb{38, 38, 255}));   // hue 240: blue
  // One degree of hue takes 10 ms, so after 3600 ms the colour is back at its start.
  EXPECT_EQ(rainbow_colour(3600), rainbow_colour(0));
  EXPECT_EQ(hsv_to_rgb(60.0f, 1.0f, 1.0f), (Rgb{255, 255, 0}));
}

TEST(Colours, NicknameRulesInOrder) {
  TextContext context;
  OverlayPlayer p = player("__Zorvik__", 1);
  p.is_tester = true;
  p.is_author = true;  // the star does not hide the name
  EXPECT_EQ(nickname_colour(p, context, 0), rainbow_colour(0));
  p.nickname = "someone";
  p.clan_tag = "wg";
  EXPECT_EQ(nickname_colour(p, context, 0), palette::staff);
  p.clan_tag = "LeStA";
  EXPECT_EQ(nickname_colour(p, context, 0), palette::staff);
  p.clan_tag = "WGX";
  p.is_test_tank = true;
  EXPECT_EQ(nickname_colour(p, context, 0), palette::yellow);
  p.is_test_tank = false;
  EXPECT_EQ(nickname_colour(p, context, 0), palette::red);
  p.is_tester = false;
  EXPECT_EQ(nickname_colour(p, context, 0), palette::white);
  p.is_author = false;
  p.nickname = "Press Acc/Error";
  EXPECT_EQ(nickname_colour(p, context, 0), palette::red);
  p.nickname = "Someone";
  p.statistics_failed = true;
  EXPECT_EQ(nickname_colour(p, context, 0), palette::red);
}

TEST(Averages, OverPlayersThatHaveTheValue) {
  TextContext context;
  std::vector<OverlayPlayer> players = {player("a", 1), player("b", 1), player("c", 1)};
  // Each average divides by the players who have that value: battles over "a" and "b" give 100001,
  // win rate over "a" and "c" gives (50 + 61) / 2 = 55.5.
  players[0].battles = 100000, players[1].battles = 100002;
  players[0].win_rate = 50.0f, players[2].win_rate = 61.0f;
  TeamAverages avg = team_averages(players, context, 0);
  EXPECT_EQ(avg.battles, u"100001");
  EXPECT_EQ(avg.battles_colour, rainbow_colour(0));
  EXPECT_EQ(avg.win_rate, u"55.50%");
  EXPECT_EQ(avg.win_rate_colour, palette::green);
  // Nobody has damage, so the placeholder appears instead of a division by zero.
  EXPECT_EQ(avg.avg_damage, u"n/a");
  EXPECT_EQ(avg.avg_damage_colour, palette::missing_grey);
}

TEST(Platoons, NumbersCycleInOrderOfFirstAppearance) {
  std::vector<OverlayPlayer> players;
  // The ids are out of numeric order and 40 and 10 repeat, which shows that first appearance
  // decides and that a repeat takes no new number.
  for (int id : {40, 10, 40, 30, 20, 10, 5}) {
    OverlayPlayer p = player("p", 1);
    p.platoon_id = id;
    p.platoon_mate_ids = {1};
    players.push_back(p);
  }
  players.back().platoon_mate_ids.clear();  // no mates: not in a platoon
  const auto numbers = platoon_numbers(players);
  EXPECT_EQ(numbers.at(40), 1);
  EXPECT_EQ(numbers.at(10), 2);
  EXPECT_EQ(numbers.at(30), 3);
  // The fourth platoon starts again at 1, so two platoons can share a number.
  EXPECT_EQ(numbers.at(20), 1);
  // Players without mates leave no entry, so a lookup by platoon_id has to allow for a missing
  // key.
  EXPECT_EQ(numbers.count(5), 0u);
}

// Two platoon mates get the first platoon's icon; a player whose prebattle id they
// share but who has no mates (a training room gives the whole room one id) gets
// none, and neither does a player without a prebattle id.
TEST(Platoons, EachRowOfAPlatoonCarriesItsIcon) {
  // Without an author the user is taken to be on team 2: these are the allies.
  std::vector<OverlayPlayer> players = {player("Mate_A", 2), player("Alone", 2),
                                        player("Mate_B", 2), player("No_Platoon", 2)};
  players[0].account_id = 11, players[1].account_id = 12, players[2].account_id = 13;
  // "Alone" shares the id 500 but lists no mates, which is what keeps its row without an icon.
  players[0].platoon_id = players[1].platoon_id = players[2].platoon_id = 500;
  players[0].platoon_mate_ids = {13};
  players[2].platoon_mate_ids = {11};
  for (bool streamer : {false, true}) {
    TextContext context;
    context.streamer_mode = streamer;
    const WindowTable table = build_window_table(players, kAlliesTeam, 1, DisplayFields{},
                                                 context, 0);
    ASSERT_EQ(table.rows.size(), 4u);
    // Sort mode 1 keeps the nicknames' order when there is nothing else to go by.
    std::vector<int> numbers;
    for (const TableRow& row : table.rows) numbers.push_back(row.platoon_number);
    std::vector<std::u16string> order;
    for (const TableRow& row : table.rows) order.push_back(row.nick);
    // None of these players has a tank, so streamer mode shows labels in place of the names, and
    // the names can be compared only without it.
    if (!streamer) {
      EXPECT_EQ(order, (std::vector<std::u16string>{u"Alone", u"Mate_A", u"Mate_B", u"No_Platoon"}));
    }
    EXPECT_EQ(numbers, (std::vector<int>{0, 1, 1, 0})) << "streamer mode " << streamer;
  }
}

TEST(WindowTable, TankStandsInForHiddenNick) {
  std::vector<OverlayPlayer> players = {player("__Zorvik__", 2), player("e", 1)};
  players[0].is_author = true;
  players[0].tank_short = "Maus";
  players[0].gunmarks = -1;
  DisplayFields fields;
  fields.nick = false;
  TextContext context;
  const WindowTable allies = build_window_table(players, kAlliesTeam, 1, fields, context, 0);
  ASSERT_EQ(allies.rows.size(), 1u);
  EXPECT_EQ(allies.other_window_rows, 1u);
  EXPECT_EQ(allies.rows[0].tank, u"\u2605 Maus");
  // The column width is measured without the star.
  EXPECT_EQ(allies.rows[0].tank_measure, u"Maus");
  // The tank standing in for the nick also takes over the nickname's colour.
  EXPECT_EQ(allies.rows[0].tank_colour, rainbow_colour(0));
  EXPECT_EQ(allies.rows[0].gunmark_icon, 3);  // negative counts draw the third icon
  const WindowTable enemies = build_window_table(players, kEnemiesTeam, 1, fields, context, 0);
  ASSERT_EQ(enemies.rows.size(), 1u);
  EXPECT_EQ(enemies.rows[0].tank, u"n/a");
  // The placeholder is drawn but not measured, so an unknown tank does not widen the column.
  EXPECT_TRUE(enemies.rows[0].tank_measure.empty());
  EXPECT_EQ(enemies.rows[0].tank_colour, palette::tank_grey);
}

// The "in this tank" cells: the overall thresholds on known numbers, a grey
// placeholder for unknown ones; the column itself only with its display field.
TEST(WindowTable, TankStatisticsCells) {
  std::vector<OverlayPlayer> players = {player("known", 1), player("fresh", 1),
                                        player("unknown", 1)};
  players[0].is_author = true;
  players[0].tank_battles = 25000;
  players[0].tank_win_rate = 61.256f;
  // Zero battles is a known value and shows as "0", but there is no win rate to go with it.
  players[1].tank_battles = 0;
  TextContext context;
  // A placeholder other than the default proves that the cells take it from the context.
  context.not_available = u"-";
  DisplayFields fields;
  EXPECT_FALSE(build_window_table(players, kAlliesTeam, 3, fields, context, 0).show_tank_stats);
  fields.tank_stats = true;
  const WindowTable table = build_window_table(players, kAlliesTeam, 3, fields, context, 0);
  EXPECT_TRUE(table.show_tank_stats);
  ASSERT_EQ(table.rows.size(), 3u);
  const TableRow* row[3] = {};
  for (const TableRow& r : table.rows) {
    // Rows are found by their shown nick, so the test does not depend on the sort; the author's
    // nick carries the star.
    row[r.nick == u"\u2605 known" ? 0 : r.nick == u"fresh" ? 1 : 2] = &r;
  }
  // Three rows fill three slots only if no two of them fell on the same one; this also guards the
  // dereferences below.
  ASSERT_TRUE(row[0] && row[1] && row[2]);
  EXPECT_EQ(row[0]->tank_battles, u"25000");
  EXPECT_EQ(row[0]->tank_win_rate, u"61.26%");
  EXPECT_EQ(row[0]->tank_battles_colour, palette::blue);
  EXPECT_EQ(row[0]->tank_win_rate_colour, palette::blue);
  EXPECT_EQ(row[1]->tank_battles, u"0");
  EXPECT_EQ(row[1]->tank_battles_colour, palette::white);
  EXPECT_EQ(row[1]->tank_win_rate, u"-");
  EXPECT_EQ(row[1]->tank_win_rate_colour, palette::missing_grey);
  EXPECT_EQ(row[2]->tank_battles, u"-");
  EXPECT_EQ(row[2]->tank_battles_colour, palette::missing_grey);
}

// The history's cells follow each player through the sort; the author has none, the
// session line is the allies' alone, and each display field switches its part.
TEST(WindowTable, MetBeforeCellsAndTheSessionLine) {
  i18n::load_language(i18n::english);
  std::vector<OverlayPlayer> players = {player("me", 1), player("ally", 1), player("foe", 2),
                                        player("stranger", 1)};
  for (std::uint32_t i = 0; i < players.size(); ++i) players[i].account_id = 10 + i;
  players[0].is_author = true;
  players[1].win_rate = 40;
  players[3].win_rate = 60;  // sorted first by win rate
  const std::vector<MetBefore> met = {{10, 5, 5, 0, 0, 1000}, {11, 2, 1, 1, 0, 1000},
                                      {12, 0, 0, 3, 1, 1000}};
  HistoryCells history;
  history.session = SessionSummary{2, 1, 1500};
  history.met_before = &met;
  const Palette& p = palette_of(ColourScheme::standard);
  TextContext context;
  context.streamer_mode = true;  // the count stays, the day goes
  DisplayFields fields;

  const WindowTable allies = build_window_table(players, kAlliesTeam, 3, fields, context, 0, history);
  ASSERT_EQ(allies.rows.size(), 3u);
  EXPECT_TRUE(allies.show_met_before);
  EXPECT_EQ(allies.rows[0].met_before, u"");  // stranger
  EXPECT_EQ(allies.rows[1].met_before, u"3\u00D7");
  EXPECT_EQ(allies.rows[1].met_before_colour, p.mostly_with);
  EXPECT_EQ(allies.rows[2].met_before, u"");  // the author
  EXPECT_EQ(allies.session_line, u"Session: 2 battles, 50 % wins, 1,500 damage");
  const WindowTable enemies = build_window_table(players, kEnemiesTeam, 3, fields, context, 0, history);
  ASSERT_EQ(enemies.rows.size(), 1u);
  EXPECT_EQ(enemies.rows[0].met_before_colour, p.mostly_against);
  EXPECT_EQ(enemies.session_line, u"");

  fields.met_before = false;
  fields.session_line = false;
  const WindowTable off = build_window_table(players, kAlliesTeam, 3, fields, context, 0, history);
  EXPECT_FALSE(off.show_met_before);
  EXPECT_EQ(off.rows[1].met_before, u"");
  EXPECT_EQ(off.session_line, u"");
  // Before the history answers, and with no battle in the session yet: nothing.
  fields = DisplayFields{};
  history.met_before = nullptr;
  history.session = SessionSummary{};
  const WindowTable early = build_window_table(players, kAlliesTeam, 3, fields, context, 0, history);
  EXPECT_FALSE(early.show_met_before);
  EXPECT_EQ(early.session_line, u"");
  // The cells say with and against in the colours of the player's scheme.
  history.met_before = &met;
  context.scheme = ColourScheme::colour_blind;
  const Palette& blind = palette_of(ColourScheme::colour_blind);
  const WindowTable blind_allies =
      build_window_table(players, kAlliesTeam, 3, fields, context, 0, history);
  EXPECT_EQ(blind_allies.rows[1].met_before_colour, blind.mostly_with);
  const WindowTable blind_enemies =
      build_window_table(players, kEnemiesTeam, 3, fields, context, 0, history);
  EXPECT_EQ(blind_enemies.rows[0].met_before_colour, blind.mostly_against);
}

// Every cell that says good or bad takes the scheme's palette: the player's
// statistics, the tank statistics, the averages and a failed player's nickname.
// The values fall into four different bands, so no cell can pass by luck.
TEST(WindowTable, EveryJudgingCellTakesTheScheme) {
  std::vector<OverlayPlayer> players = {player("failed", 2), player("good", 2),
                                        player("earlier", 2)};
  players[0].statistics_failed = true;
  // Numbers remembered from an earlier battle: dimmed, in the same bands.
  players[2].remembered = RememberedStatistics{12000u, 30.0f, 2200.0f, 0};
  players[1].battles = 12000, players[1].win_rate = 30.0f, players[1].avg_damage = 2200.0f;
  players[1].tank_battles = 60000, players[1].tank_win_rate = 65.0f;
  DisplayFields fields;
  fields.tank_stats = true;
  for (ColourScheme scheme : {ColourScheme::standard, ColourScheme::colour_blind}) {
    const Palette& p = palette_of(scheme);
    TextContext context;
    context.scheme = scheme;
    const WindowTable table = build_window_table(players, kAlliesTeam, 3, fields, context, 0);
    ASSERT_EQ(table.rows.size(), 3u);
    const auto row_of = [&](std::u16string_view nick) -> const TableRow& {
      for (const TableRow& row : table.rows) {
        if (row.nick == nick) return row;
      }
      return table.rows[0];
    };
    const TableRow& failed = row_of(u"failed");
    const TableRow& good = row_of(u"good");
    const TableRow& earlier = row_of(u"earlier");
    const int s = static_cast<int>(scheme);
    EXPECT_EQ(failed.nick_colour, p.failure) << s;
    EXPECT_EQ(good.battles_colour, p.good) << s;
    EXPECT_EQ(good.win_rate_colour, p.worst) << s;
    EXPECT_EQ(good.avg_damage_colour, p.better) << s;
    EXPECT_EQ(good.tank_battles_colour, p.best) << s;
    EXPECT_EQ(good.tank_win_rate_colour, p.better) << s;
    EXPECT_EQ(earlier.battles_colour, dimmed(p.good)) << s;
    EXPECT_EQ(earlier.win_rate_colour, dimmed(p.worst)) << s;
    EXPECT_EQ(earlier.avg_damage_colour, dimmed(p.better)) << s;
    // The averages: 12000 battles, 30 % and 2200 over the one player who has them.
    EXPECT_EQ(table.averages.battles_colour, p.good) << s;
    EXPECT_EQ(table.averages.win_rate_colour, p.worst) << s;
    EXPECT_EQ(table.averages.avg_damage_colour, p.better) << s;
  }
  EXPECT_NE(palette_of(ColourScheme::standard).good, palette_of(ColourScheme::colour_blind).good);
}

TEST(Remembered, AgeInShortUnits) {
  TextContext context;
  context.now = 1'000'000;
  context.days_unit = u"д";
  const std::pair<std::int64_t, std::u16string> ages[] = {
      {0, u"1 min"},       {59, u"1 min"},          {150, u"2 min"},   {59 * 60 + 59, u"59 min"},
      {3600, u"1 h"},      {23 * 3600 + 3599, u"23 h"}, {86400, u"1 д"}, {3 * 86400 + 7, u"3 д"},
      {-600, u"1 min"}};  // a clock set back since: not an age below zero
  for (const auto& [age, text] : ages) {
    EXPECT_EQ(age_text(context.now - age, context), text) << age;
  }
  // A time from a damaged history: a century, not an overflow.
  EXPECT_EQ(age_text(std::numeric_limits<std::int64_t>::min(), context), u"36500 д");
}

// A player whose own numbers are missing shows the remembered ones: this battle's
// texts and thresholds, dimmed, with their age; a player with their own keeps them.
TEST(Remembered, CellsAreDimmedWithTheirAge) {
  std::vector<OverlayPlayer> players(2);
  players[0].nickname = "Known";
  players[1].nickname = "Fetched";
  for (OverlayPlayer& p : players) {
    p.team_number = 2;  // the allies' window: no author, the user's team is 2
    p.remembered = RememberedStatistics{25000u, 55.5f, 2600.0f, 1000 - 3 * 86400};
  }
  players[1].battles = 7000u;
  players[1].win_rate = 44.0f;
  players[1].avg_damage = 900.0f;
  TextContext context;
  context.now = 1000;
  const WindowTable table = build_window_table(players, kAlliesTeam, 5, DisplayFields{}, context, 0);
  ASSERT_EQ(table.rows.size(), 2u);
  const TableRow& known = table.rows[0].nick == u"Known" ? table.rows[0] : table.rows[1];
  const TableRow& fetched = table.rows[0].nick == u"Known" ? table.rows[1] : table.rows[0];
  EXPECT_EQ(known.battles, u"25000");
  EXPECT_EQ(known.win_rate, u"55.50%");
  EXPECT_EQ(known.avg_damage, u"2600");
  EXPECT_EQ(known.battles_colour, dimmed(palette::blue));
  EXPECT_EQ(known.win_rate_colour, dimmed(palette::green));
  EXPECT_EQ(known.avg_damage_colour, dimmed(palette::purple));
  EXPECT_EQ(known.age, u"3 d");
  EXPECT_EQ(known.tank_win_rate_colour, dimmed(palette::missing_grey));
  EXPECT_EQ(fetched.battles, u"7000");
  EXPECT_EQ(fetched.win_rate_colour, palette::red);
  EXPECT_TRUE(fetched.age.empty());
}

}  // namespace
}  // namespace quillfen::overlay
