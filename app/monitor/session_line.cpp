/*
 * Turns the battle history's records into what the player reads. The console line fills a
 * localized template in steps: the session slots first, through the same summary the overlay gets,
 * then damage, kills and result. The other two functions map history types to overlay types and
 * leave out what the overlay has no use for. Nothing is kept between calls, but the text depends
 * on the language loaded at that moment.
 */
#include "app/monitor/session_line.h"

#include "app/i18n/keys.h"
#include "app/i18n/localization.h"
#include "app/i18n/text_slots.h"

#include <algorithm>

namespace quillfen::monitor {

namespace keys = i18n::keys;
using battle_history::Result;

namespace {

// A missing number shows as "?", so that an unknown count is not mistaken for a real 0.
std::wstring counted(std::wstring_view key, const std::optional<std::int64_t>& n) {
  std::wstring text = i18n::localized(key);
  i18n::fill_slot(text, L"{n}", n ? i18n::grouped_number(*n, i18n::current_language()) : L"?");
  return text;
}

}  // namespace

ConsoleSessionLine session_console_line(const battle_history::Battle& battle,
                                        const battle_history::SessionTally& session,
                                        const overlay::Palette& palette) {
  std::wstring_view result_key = keys::session_result_unknown;
  overlay::Rgb colour = palette.plain;
  switch (battle.result) {
    case Result::win: result_key = keys::session_victory, colour = palette.victory; break;
    case Result::loss: result_key = keys::session_defeat, colour = palette.defeat; break;
    case Result::draw: result_key = keys::session_draw, colour = palette.draw; break;
    case Result::unknown: break;
  }
  // Kept in a string of its own because its length sets how many characters are tinted: "Victory"
  // gives 7.
  const std::wstring result = i18n::localized(result_key);
  std::wstring text = overlay::with_session_slots(i18n::localized(keys::session_battle_line),
                                                  session_summary(session));
  i18n::fill_slot(text, L"{damage}", counted(keys::session_damage, battle.author.damage_dealt));
  // An unknown count is not equal to 1, so it takes the plural form: "? kills".
  const std::wstring_view kills_key =
      battle.author.kills == 1 ? keys::session_kills_one : keys::session_kills_many;
  i18n::fill_slot(text, L"{kills}", counted(kills_key, battle.author.kills));
  i18n::fill_slot(text, L"{result}", result);
  ConsoleSessionLine line;
  line.text = std::move(text);
  // A result of no kind keeps the line's own colour.
  if (battle.result != Result::unknown) line.tint = {result.size(), colour.r, colour.g, colour.b};
  return line;
}

overlay::SessionSummary session_summary(const battle_history::SessionTally& session) {
  overlay::SessionSummary s;
  s.battles = session.battles;
  s.wins = session.wins;
  // Without a battle of known damage the average stays empty, which also avoids dividing by zero.
  // 12740 over 7 gives (25480 + 7) / 14 = 1820.
  if (session.damage_battles > 0) {
    // Rounded half up, as the overlay's averages are.
    s.avg_damage = (2 * session.damage + session.damage_battles) / (2 * session.damage_battles);
  }
  return s;
}

std::vector<overlay::MetBefore> met_before_of(const std::vector<battle_history::Encounter>& found) {
  std::vector<overlay::MetBefore> out;
  for (const battle_history::Encounter& e : found) {
    if (e.with.battles + e.against.battles == 0) continue;
    if (e.account_id < 0 || e.account_id > 0xFFFFFFFFLL) continue;  // not an overlay account
    out.push_back({static_cast<std::uint32_t>(e.account_id), e.with.battles, e.with.wins,
                   e.against.battles, e.against.wins,
                   std::max(e.with.last_started_at, e.against.last_started_at)});
  }
  return out;
}

}  // namespace quillfen::monitor
