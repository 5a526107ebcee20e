// The history page as a file: what it counts, what it shows, and that nothing from
// outside reaches it as markup.
#include "app/history_page/history_page.h"

#include <gtest/gtest.h>

#include "app/history/history_store.h"
#include "app/history_page/html_text.h"
#include "app/history_page/page_file.h"
#include "app/i18n/localization.h"
#include "test_support/temp_dir.h"

namespace quillfen::history_page {
namespace {

using battle_history::AuthorBattle;
using battle_history::Result;

// Leaves in_session as AuthorBattle sets it; a test that needs a session marks the battles itself.
// Passing nullopt as damage or tank stands for a battle that does not say.
AuthorBattle fought(std::int64_t at, Result r, std::optional<std::int64_t> damage,
                    std::string map = "rift", std::optional<std::int64_t> tank = 1) {
  AuthorBattle b;
  b.started_at = at;
  b.result = r;
  b.damage_dealt = damage;
  b.map = std::move(map);
  b.tank_id = tank;
  return b;
}

// The summary's first row, up to its count of battles.
std::string session_row(int battles) {
  // The label is the English one, so a test that looks for this row has to load language 0 first.
  // The closing tag after the number keeps a search for 1 from matching 10.
  return "<tr><td>This session</td><td class=\"n\">" + std::to_string(battles) + "</td>";
}

// The search goes on one character after each match, so overlapping matches count too: "aa" is
// found twice in "aaa".
std::size_t count(const std::string& haystack, const std::string& needle) {
  std::size_t n = 0;
  for (std::size_t at = haystack.find(needle); at != std::string::npos; at = haystack.find(needle, at + 1)) ++n;
  return n;
}

TEST(HistoryPageText, OutsideTextIsEscapedAndStaysValidUtf8) {
  // The two stray bytes in the fifth case become one replacement character each. The last input
  // gives its length, 3 + 1 + 3 + 1 + 3 = 11, because a plain literal would end at the NUL and the
  // test would miss what comes after it.
  const struct {
    std::string in, out;
  } cases[] = {
      {"plain_Name42", "plain_Name42"},
      {"<script>alert(1)</script>", "&lt;script&gt;alert(1)&lt;/script&gt;"},
      {"a&b \"q\" 'x'", "a&amp;b &quot;q&quot; &#39;x&#39;"},
      {"\xD0\x9A\xD0\xBE\xD1\x82", "\xD0\x9A\xD0\xBE\xD1\x82"},  // Кот
      {"bad\xFF\xC0z", "bad\xEF\xBF\xBD\xEF\xBF\xBDz"},
      {std::string("tab\tnul\0end", 11), "tabnulend"},
  };
  for (const auto& c : cases) EXPECT_EQ(escaped(std::string_view(c.in)), c.out) << c.in;
}

TEST(HistoryPageText, NumbersAndDatesAsTheLanguageWritesThem) {
  // Groups are counted from the right and the sign stands outside them, so -1500 has one
  // separator. Language 2 shares the no-break space and the decimal comma with language 1.
  EXPECT_EQ(grouped(1234567, 0), "1,234,567");
  EXPECT_EQ(grouped(1234, 1), "1\u00A0234");
  EXPECT_EQ(grouped(999, 2), "999");
  EXPECT_EQ(grouped(-1500, 0), "-1,500");
  EXPECT_EQ(percent(57.14, 0), "57.1%");
  EXPECT_EQ(percent(57.14, 2), "57,1\u00A0%");
  EXPECT_EQ(local_date_time(0), "1970-01-01 00:00");
  // The last second of a year, then a moment before 1970, which needs the day floored and not cut
  // towards zero, then the leap day of a century year divisible by 400.
  EXPECT_EQ(local_date_time(1'735'689'599), "2024-12-31 23:59");
  EXPECT_EQ(local_date(-1), "1969-12-31");
  EXPECT_EQ(local_date(951'782'400), "2000-02-29");
}

TEST(HistoryPageFigures, SessionMonthDaysTanksMapsAndTheLatest) {
  constexpr std::int64_t day = 86400;
  // This moment is 08:00 UTC, so the battles 50 and 100 seconds before it fall on the same local
  // day, and the ones two days earlier share a day as well.
  const std::int64_t now = 1'800'000'000;
  std::vector<AuthorBattle> battles = {
      fought(now - 40 * day, Result::win, 3000, "old", 5),            // only in "all"
      fought(now - 2 * day, Result::loss, 1000, "rift", std::nullopt),  // month
      fought(now - 2 * day + 60, Result::unknown, std::nullopt, "rift", 5),
      fought(now - 100, Result::win, 2000, "canal", 5),  // session
      fought(now - 50, Result::draw, 500, "canal", 5),   // session
  };
  // An hour east of UTC: the battle at 23:30 UTC is the next day's.
  battles.push_back(fought((now / day) * day + day - 1800, Result::win, 100, "late", 5));
  // The store marks the session's battles; here the last three, indexes 3 to 5, are marked by
  // hand.
  for (std::size_t i = 3; i < battles.size(); ++i) battles[i].in_session = true;
  // The page's clock is set a day later so that the late battle lies in its past. The 30 days then
  // begin 29 days before now, which leaves out the first battle and keeps the other five.
  const FigureTimes times{now + day, 3600};
  const PageFigures f = page_figures(battles, times);

  EXPECT_EQ(f.all.battles, 6);
  // The battle without a record counts as a battle but not as a result. The wins are those on old,
  // canal and late.
  EXPECT_EQ(f.all.with_result, 5);
  EXPECT_EQ(f.all.wins, 3);
  EXPECT_EQ(f.session.battles, 3);
  EXPECT_EQ(f.session.wins, 2);
  // The draw is a result, so it lowers the rate: two wins of three give 66.7 per cent.
  EXPECT_DOUBLE_EQ(*f.session.win_rate(), 200.0 / 3);
  EXPECT_DOUBLE_EQ(*f.session.average_damage(), (2000 + 500 + 100) / 3.0);
  EXPECT_EQ(f.last_30_days.battles, 5);
  // The unknown battle has no damage and must not pull the average down as a zero would: 3,600
  // over four battles is 900.
  EXPECT_EQ(f.last_30_days.with_damage, 4);
  EXPECT_DOUBLE_EQ(*f.last_30_days.average_damage(), (1000 + 2000 + 500 + 100) / 4.0);
  EXPECT_FALSE(Tally{}.win_rate());
  EXPECT_FALSE(Tally{}.average_damage());

  // The days played are forty days ago, two days ago, today and tomorrow in local time; days
  // without a battle get no entry.
  ASSERT_EQ(f.days.size(), 4u);
  EXPECT_EQ(f.days[1].tally.battles, 2);
  EXPECT_FALSE(f.days[1].tally.average_damage() == std::nullopt);
  EXPECT_EQ(f.days[3].tally.battles, 1);
  EXPECT_EQ(f.days[3].day, local_day(battles.back().started_at + 3600));
  // The battle at 23:30 UTC is at 00:30 local time, so it opens a day of its own right after that
  // of the canal battles.
  EXPECT_EQ(f.days[3].day, f.days[2].day + 1);

  // Tank 5 has five battles, the one without a record among them; the battle without a tank forms
  // its own group under nullopt.
  ASSERT_EQ(f.by_tank.size(), 2u);
  EXPECT_EQ(f.by_tank[0].key, 5);
  EXPECT_EQ(f.by_tank[0].tally.battles, 5);
  EXPECT_EQ(f.by_tank[1].key, std::nullopt);
  ASSERT_EQ(f.by_map.size(), 4u);
  EXPECT_EQ(f.by_map[0].key, "canal");  // two each, then by name
  EXPECT_EQ(f.by_map[1].key, "rift");

  ASSERT_EQ(f.latest.size(), 6u);
  EXPECT_EQ(f.latest.front(), 5u);
  EXPECT_EQ(f.latest.back(), 0u);
}

TEST(HistoryPageFigures, ChartsAndTableKeepOnlyTheLatest) {
  // A battle every twelve hours makes two a day on days 0 to 124. Of these 125 days the charts
  // keep the last 60, days 65 to 124, and the table keeps battles 249 down to 150.
  std::vector<AuthorBattle> battles;
  for (int i = 0; i < 250; ++i) battles.push_back(fought(i * 43200LL, Result::win, 1000));
  const PageFigures f = page_figures(battles, {250 * 43200LL, 0});
  ASSERT_EQ(f.days.size(), kChartDays);
  EXPECT_EQ(f.days.back().day, 124);
  ASSERT_EQ(f.latest.size(), kLatestBattles);
  EXPECT_EQ(f.latest.front(), 249u);
  EXPECT_EQ(f.latest.back(), 150u);
}

// The clock is fixed at UTC with no session start, so the pages compared in these tests do not
// depend on when or where they run.
std::string page_of(const battle_history::HistoryAuthor& author, std::span<const AuthorBattle> battles,
                    overlay::ColourScheme scheme = overlay::ColourScheme::standard) {
  PageOptions o;
  o.scheme = scheme;
  o.times = {1'800'000'000, 0};
  return history_page_html(author, battles, o);
}

TEST(HistoryPage, NothingFromOutsideBecomesMarkupAndNothingComesFromElsewhere) {
  i18n::load_language(0);
  const std::string hostile = "<img src=x onerror=alert(1)>";
  std::vector<AuthorBattle> battles = {
      fought(1'799'999'000, Result::win, 1800, "</td><script>alert('map')</script>", 3),
      fought(1'799'999'500, Result::loss, 900, "a\"b'c&d"),
  };
  const std::string page = page_of({1, hostile, "<b>C&T</b>"}, battles);
  // The raw forms must be gone, and the escaped ones below must be there: a page that simply
  // dropped the text would pass the first half alone. The nickname, the clan tag and both map
  // names are covered.
  EXPECT_EQ(page.find(hostile), std::string::npos);
  EXPECT_EQ(page.find("<script"), std::string::npos);
  EXPECT_EQ(page.find("<b>"), std::string::npos);
  EXPECT_NE(page.find("&lt;img src=x onerror=alert(1)&gt;"), std::string::npos);
  EXPECT_NE(page.find("[&lt;b&gt;C&amp;T&lt;/b&gt;]"), std::string::npos);
  EXPECT_NE(page.find("&lt;/td&gt;&lt;script&gt;alert(&#39;map&#39;)"), std::string::npos);
  EXPECT_NE(page.find("a&quot;b&#39;c&amp;d"), std::string::npos);
  // Self-contained: no link, source, import or address of anything; the only URI
  // is SVG's namespace name, which is never fetched.
  for (const char* outside : {"<img", "href", "url(", "@import", "<link", "<iframe", "<object", "<embed"}) {
    EXPECT_EQ(page.find(outside), std::string::npos) << outside;
  }
  // Equal counts mean that each "http" on the page belongs to an SVG namespace declaration.
  EXPECT_EQ(count(page, "http"), count(page, "xmlns=\"http://www.w3.org/2000/svg\""));
  // One drawing for each of the two charts, and one table row for each battle.
  EXPECT_EQ(count(page, "<svg"), 2u);
  EXPECT_EQ(count(page, "<tr class=\"battle\">"), 2u);
}

TEST(HistoryPage, InThePlayersLanguageAndTheSchemesColours) {
  const std::vector<AuthorBattle> battles = {fought(1'799'999'000, Result::win, 2600),
                                             fought(1'799'999'100, Result::loss, 100)};
  const struct {
    int language;
    const char* lang;
    const char* heading;
  } languages[] = {{0, "en", "Battle history"},
                   {1, "ru", "\xD0\x98\xD1\x81\xD1\x82\xD0\xBE\xD1\x80\xD0\xB8\xD1\x8F"},  // История
                   {2, "uk", "\xD0\x86\xD1\x81\xD1\x82\xD0\xBE\xD1\x80\xD1\x96\xD1\x8F"}};  // Історія
  // The language is global state that the page reads while it is built, so it is loaded before
  // each page.
  for (const auto& l : languages) {
    i18n::load_language(l.language);
    const std::string page = page_of({1, "me", ""}, battles);
    EXPECT_NE(page.find(std::string("<html lang=\"") + l.lang + "\">"), std::string::npos) << l.lang;
    EXPECT_NE(page.find(std::string("<h1>") + l.heading), std::string::npos) << l.lang;
  }
  // The checks below look for the English words for the results, whatever language the loop above
  // ended with.
  i18n::load_language(0);
  for (overlay::ColourScheme scheme : {overlay::ColourScheme::standard, overlay::ColourScheme::colour_blind}) {
    const overlay::Palette& p = overlay::palette_of(scheme);
    const overlay::Palette& other = overlay::palette_of(scheme == overlay::ColourScheme::standard
                                                           ? overlay::ColourScheme::colour_blind
                                                           : overlay::ColourScheme::standard);
    const std::string page = page_of({1, "me", ""}, battles, scheme);
    EXPECT_NE(page.find("color:" + css_colour(p.victory) + "\">Victory"), std::string::npos);
    EXPECT_NE(page.find("color:" + css_colour(p.defeat) + "\">Defeat"), std::string::npos);
    // One day, one battle won of two: 50 %, the good band; 1,350 damage, plain.
    EXPECT_NE(page.find("fill=\"" + css_colour(p.good) + "\"><title>"), std::string::npos);
    // This holds only while the two schemes have different victory colours; it shows that no
    // colour of the other scheme slips in through a fixed value.
    EXPECT_EQ(page.find(css_colour(other.victory)), std::string::npos);
  }
}

TEST(HistoryPageBands, TheOverlaysThresholds) {
  const overlay::Palette& p = overlay::palette_of(overlay::ColourScheme::colour_blind);
  // Each value goes to both functions. A win rate on a bound belongs to the upper band, so 45 is
  // plain where 44.9 is worst; 1,500 damage is still plain and 1,501 is good. The rates above 100
  // merely stay in the top band.
  const struct {
    double value;
    overlay::Rgb wins, damage;
  } cases[] = {{0, p.worst, p.plain},     {44.9, p.worst, p.plain}, {45, p.plain, p.plain},
               {50, p.good, p.plain},     {60, p.better, p.plain},  {70, p.best, p.plain},
               {1500, p.best, p.plain},   {1501, p.best, p.good},   {2001, p.best, p.better},
               {2501, p.best, p.best}};
  for (const auto& c : cases) {
    EXPECT_EQ(win_rate_band(p, c.value), c.wins) << c.value;
    EXPECT_EQ(damage_band(p, c.value), c.damage) << c.value;
  }
}

TEST(HistoryPageFile, WritesTheLatestAuthorsPageOrSaysWhyNot) {
  i18n::load_language(0);
  test::TempDir dir;
  const auto db = dir / "history.sqlite3";
  const auto html = dir / "history.html";
  PageOptions o;
  o.times.now = 2'000'000'000;

  // No history: nothing written, and no history made.
  EXPECT_EQ(write_history_page(db, html, "2027-01-04", o).result, PageFileResult::no_battles);
  EXPECT_FALSE(std::filesystem::exists(db));
  EXPECT_FALSE(std::filesystem::exists(html));
  {
    // Opening makes an empty history, and the end of the scope closes it before the page writer
    // opens it by its path. With no battle there is no author, so the result is the same as with
    // no file.
    auto store = std::move(battle_history::HistoryStore::open(db, "2027-01-04").store);
    ASSERT_TRUE(store);
  }
  EXPECT_EQ(write_history_page(db, html, "2027-01-04", o).result, PageFileResult::no_battles);
  EXPECT_FALSE(std::filesystem::exists(html));
  {
    auto store = std::move(battle_history::HistoryStore::open(db, "2027-01-04").store);
    std::vector<battle_history::ReadArchive> archives;
    // Archives f0, f1 and f2 get the ticks 0, 1 and 2, which the session checks further down rely
    // on.
    for (int i = 0; i < 3; ++i) {
      battle_history::Battle b;
      b.arena_id = std::to_string(i + 1);
      b.started_at = 1'000 + i;
      // Account 7 has more battles; 8 played last.
      b.author_account_id = i == 2 ? 8 : 7;
      b.author_nickname = i == 0 ? "first" : i == 1 ? "second" : "other";
      b.map = "m" + std::to_string(i);
      archives.push_back({"f" + std::to_string(i), {1, i}, b});
    }
    // add_archives returns an error when it fails, so a false value here means success.
    ASSERT_FALSE(store->add_archives(archives));
  }
  const PageFileOutcome written = write_history_page(db, html, "2027-01-04", o);
  ASSERT_EQ(written.result, PageFileResult::written);
  const std::string page = test::read_file(html);
  EXPECT_EQ(written.bytes, page.size());
  // The heading takes the nickname from account 7's later battle, and the two rows are that
  // account's; nothing of account 8 may show.
  EXPECT_NE(page.find("<h1>Battle history \u2014 second</h1>"), std::string::npos);
  EXPECT_EQ(page.find("other"), std::string::npos);
  EXPECT_EQ(count(page, "<tr class=\"battle\">"), 2u);

  // A folder that is not there: the page is not written, and said so.
  EXPECT_EQ(write_history_page(db, dir / "missing" / "history.html", "2027-01-04", o).result,
            PageFileResult::not_written);

  // Kept up to date while a run goes on: written again only when the player has the
  // page, its session the author's archives written since the session began.
  {
    auto store = std::move(battle_history::HistoryStore::open(db, "2027-01-04").store);
    ASSERT_TRUE(store);
    // Tick 2 takes in f2 alone, which is account 8's.
    o.session_since_ticks = 2;
    const auto elsewhere = dir / "elsewhere.html";
    EXPECT_FALSE(rewrite_history_page(*store, elsewhere, o));
    EXPECT_FALSE(std::filesystem::exists(elsewhere)) << "never written unasked";
    // The old content makes the file exist, which is what permits the rewrite, and lets the test
    // see that it was replaced.
    test::write_file(html, "stale");
    const std::optional<PageFileOutcome> again = rewrite_history_page(*store, html, o);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->result, PageFileResult::written);
    const std::string fresh = test::read_file(html);
    EXPECT_NE(fresh.find("<h1>Battle history \u2014 second</h1>"), std::string::npos);
    // Account 7's session is empty (its archives are f0 and f1); the row says so.
    EXPECT_NE(fresh.find(session_row(0)), std::string::npos) << fresh;
    // Archive f1 was written at exactly this tick and is counted, so the bound is inclusive.
    o.session_since_ticks = 1;
    ASSERT_TRUE(rewrite_history_page(*store, html, o));
    EXPECT_NE(test::read_file(html).find(session_row(1)), std::string::npos);
  }

  // A damaged history is put aside on the way, as the indexer would.
  test::write_file(db, std::string(4096, 'x'));
  // SQLite keeps these two files beside the database. They go so that opening meets the damaged
  // bytes alone, with no log of the earlier history next to them.
  std::filesystem::remove(dir / "history.sqlite3-wal");
  std::filesystem::remove(dir / "history.sqlite3-shm");
  const PageFileOutcome damaged = write_history_page(db, html, "2027-01-04", o);
  // Opening moves the damaged file away and goes on with an empty history, so the result is
  // no_battles and not unreadable, while moved_aside still tells the caller where the old file
  // went.
  EXPECT_EQ(damaged.result, PageFileResult::no_battles);
  ASSERT_TRUE(damaged.moved_aside);
  EXPECT_TRUE(std::filesystem::exists(*damaged.moved_aside));
}

}  // namespace
}  // namespace quillfen::history_page
