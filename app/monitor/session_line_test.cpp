/*
 * Checks the history's texts and overlay values with hand-built records, without a history store.
 * The console line is compared as a whole, text and tint, in three languages; the encounter and
 * summary conversions are checked on small lists where each entry stands for one edge case.
 */
#include "app/monitor/session_line.h"

#include <gtest/gtest.h>

#include "app/i18n/localization.h"

namespace quillfen::monitor {
namespace {

using battle_history::Result;

// Fills just the fields the console line reads; nullopt stands for a number the history does not
// know.
battle_history::Battle battle(Result result, std::optional<std::int64_t> damage,
                              std::optional<std::int64_t> kills) {
  battle_history::Battle b;
  b.result = result;
  b.author.damage_dealt = damage;
  b.author.kills = kills;
  return b;
}

TEST(SessionConsoleLine, InEachLanguageWithTheResultTinted) {
  const overlay::Palette& p = overlay::palette_of(overlay::ColourScheme::standard);
  // Battles, wins, damage, battles with known damage: 4 of 7 wins show as 57 %.
  const battle_history::SessionTally seven{7, 4, 12740, 7};  // 1,820 a battle
  struct Case {
    int language;
    battle_history::Battle battle;
    battle_history::SessionTally session;
    std::wstring text;
    logging::LineTint tint;
  };
  // The first tint number is the length of the result word in that language, 7 for "Victory" and 5
  // for "Ничья". An unknown result expects the default tint.
  const Case cases[] = {
      {i18n::english, battle(Result::win, 2345, 2), seven,
       L"Victory \u00B7 2,345 damage \u00B7 2 kills \u2014 session: 7 battles, 57 % wins, "
       L"1,820 damage",
       {7, p.victory.r, p.victory.g, p.victory.b}},
      {i18n::english, battle(Result::loss, 0, 1), {1, 0, 0, 1},
       L"Defeat \u00B7 0 damage \u00B7 1 kill \u2014 session: 1 battle, 0 % wins, 0 damage",
       {6, p.defeat.r, p.defeat.g, p.defeat.b}},
      {i18n::english, battle(Result::unknown, std::nullopt, std::nullopt), {0, 0, 0, 0},
       L"Battle \u00B7 ? damage \u00B7 ? kills \u2014 session: 0 battles, 0 % wins, ? damage", {}},
      {i18n::russian, battle(Result::draw, 12345, 0), seven,
       L"Ничья \u00B7 урон 12 345 \u00B7 фрагов 0 \u2014 сессия: боёв 7, побед 57 %, урон 1 820",
       {5, p.draw.r, p.draw.g, p.draw.b}},
      {i18n::ukrainian, battle(Result::win, 2345, 2), seven,
       L"Перемога \u00B7 шкода 2 345 \u00B7 фрагів 2 \u2014 сесія: боїв 7, перемог 57 %, шкода 1 820",
       {8, p.victory.r, p.victory.g, p.victory.b}},
  };
  for (const Case& c : cases) {
    // Must come before the line is built, since the texts are looked up in the loaded language.
    i18n::load_language(c.language);
    const ConsoleSessionLine line = session_console_line(c.battle, c.session, p);
    EXPECT_EQ(line.text, c.text) << c.language;
    EXPECT_EQ(line.tint, c.tint) << c.language;
  }
  // The loaded language outlives the test, so English is put back for those that run after it.
  i18n::load_language(i18n::english);
}

TEST(MetBeforeOf, KeepsThePlayersMetWithTheirLastMeeting) {
  // Each entry is the account, then battles, wins and last meeting as allies, then the same as
  // opponents. Account 6 was never met and drops out; account 5 takes 400, the later of 300 and
  // 400.
  const std::vector<battle_history::Encounter> found = {
      {5, {2, 1, 300}, {1, 0, 400}}, {6, {}, {}}, {7, {0, 0, 0}, {3, 2, 200}}};
  const std::vector<overlay::MetBefore> met = met_before_of(found);
  ASSERT_EQ(met.size(), 2u);
  EXPECT_EQ(met[0], (overlay::MetBefore{5, 2, 1, 1, 0, 400}));
  EXPECT_EQ(met[1], (overlay::MetBefore{7, 0, 0, 3, 2, 200}));
  EXPECT_EQ(session_summary({3, 1, 5, 2}).avg_damage, 3);  // 2.5 rounds up
  // No battle with known damage gives an empty average, not 0.
  EXPECT_FALSE(session_summary({3, 1, 0, 0}).avg_damage);
}

}  // namespace
}  // namespace quillfen::monitor
