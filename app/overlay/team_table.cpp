/*
 * Turns the player list into the finished contents of one overlay window: rows in order, with the
 * text and colour of each cell. build_window_table drives it: it splits the players by team, sorts
 * them, picks the columns, numbers the platoons, fills one row per player, and then adds the
 * averages and the history. The later steps depend on the earlier ones, because platoon numbers
 * follow the sorted order and the history cells are matched to rows by index. A missing statistic
 * stays an empty optional until its cell is made, where it becomes a zero or the not-available
 * text. No state is kept between calls; the time-driven rainbow colour comes from the tick passed
 * in.
 */
#include "app/overlay/team_table.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <unordered_map>

#include "app/overlay/cell_text.h"
#include "app/overlay/streamer_names.h"
#include "common/ascii.h"

namespace quillfen::overlay {

namespace {

// Two UTF-16 units, the star and a space, and both count toward the length limits because the
// prefix goes on before the cut.
constexpr std::u16string_view kStar = u"\u2605 ";
constexpr std::u16string_view kRainbowName = u"__Zorvik__";
constexpr std::u16string_view kPressAccount = u"Press Acc/Error";

// The limit counts the units that are kept, and the dots come on top: a starred "Abcdef" at limit
// 3 becomes the star, a space, "A" and "...". Text that just fits is returned whole, so ten
// letters at limit 10 get no dots.
std::u16string cut(std::u16string text, std::size_t limit) {
  return ellipsized(std::move(text), limit);
}

// For short ASCII output such as numbers. The arguments pass through C varargs, so each must match
// its conversion exactly, which is why callers cast to double or unsigned.
template <typename... Args>
std::u16string format(const char* pattern, Args... args) {
  char buffer[64];
  const int n = std::snprintf(buffer, sizeof buffer, pattern, args...);
  if (n < 0) return {};
  // snprintf returns the length it wanted to write, which can exceed the buffer. The cap of 63
  // keeps the view inside the array and leaves out the terminator.
  return ascii_to_utf16(std::string_view(buffer, std::min<std::size_t>(n, sizeof buffer - 1)));
}

// Smaller ranks come first. A missing class and an unlisted one share rank 5, so both land after
// the four named classes.
int class_rank(const std::optional<std::string>& tank_class) {
  if (!tank_class) return 5;
  if (*tank_class == "heavyTank") return 1;
  if (*tank_class == "mediumTank") return 2;
  if (*tank_class == "lightTank") return 3;
  if (*tank_class == "AT-SPG") return 4;
  return 5;
}

// Byte-wise after folding ASCII capitals, so "_" sorts before both "a" and "A".
int compare_ascii_folded(std::string_view a, std::string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    // The cast to unsigned char keeps bytes above 127, as in UTF-8 Cyrillic, after ASCII; a signed
    // char would make them negative and sort them first.
    const auto x = static_cast<unsigned char>(ascii::to_lower(a[i]));
    const auto y = static_cast<unsigned char>(ascii::to_lower(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  // With an equal common prefix the shorter name goes first, so "Bob" comes before "Bobby".
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

const std::string& tank_or_empty(const OverlayPlayer& p) {
  // The function returns a reference, so the fallback must outlive the call; a static string does,
  // and it also spares the comparator a copy.
  static const std::string empty;
  return p.tank_short ? *p.tank_short : empty;
}

bool less_like_in_game(const OverlayPlayer& a, const OverlayPlayer& b, bool by_class) {
  // A missing level counts as 0 and, with higher levels first, falls below the known positive
  // ones.
  const int la = a.tank_level.value_or(0);
  const int lb = b.tank_level.value_or(0);
  if (la != lb) return la > lb;
  if (by_class) {
    const int ca = class_rank(a.tank_class);
    const int cb = class_rank(b.tank_class);
    if (ca != cb) return ca < cb;
  }
  // Tank name and nickname are compared byte by byte with case kept, unlike the folded tie-break
  // of the statistics modes. A missing tank name is empty and so precedes named tanks of the same
  // level and class.
  if (const int c = tank_or_empty(a).compare(tank_or_empty(b)); c != 0) return c < 0;
  return a.nickname < b.nickname;
}

template <typename Key>
bool less_by_value(Key ka, Key kb, const OverlayPlayer& a, const OverlayPlayer& b) {
  if (ka != kb) return ka > kb;
  return compare_ascii_folded(a.nickname, b.nickname) < 0;
}

// The nickname as the manifest wants it shown, before the author's star.
std::u16string display_name(const OverlayPlayer& player, const TextContext& context) {
  if (context.nick_replacement) {
    const std::string replacement = context.nick_replacement(player.nickname);
    // An empty replacement means there is none for this nickname, so the real one is used.
    if (!replacement.empty()) return utf8_to_utf16(replacement);
  }
  return utf8_to_utf16(player.nickname);
}

// Matches the whole tag after folding ASCII letters to capitals: "wg" and "LeStA" match, "WGX"
// does not.
bool is_staff_tag(const std::optional<std::string>& clan_tag) {
  if (!clan_tag) return false;
  std::u16string tag = utf8_to_utf16(*clan_tag);
  for (char16_t& c : tag) {
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
  }
  return tag == u"WG" || tag == u"LESTA";
}

// The rules the nick and a stand-in tank share; nothing when none applies.
std::optional<Rgb> special_colour(const OverlayPlayer& player, const std::u16string& name,
                                  std::uint32_t tick_ms) {
  // The order of these tests is the priority: a tester with a staff clan tag gets the staff
  // colour. The name has to arrive without the author's star, or this comparison would fail for
  // the author.
  if (name == kRainbowName) return rainbow_colour(tick_ms);
  if (is_staff_tag(player.clan_tag)) return palette::staff;
  if (player.is_test_tank) return palette::yellow;
  if (player.is_tester) return palette::red;  // in every scheme: see Palette::failure
  return std::nullopt;
}

}  // namespace

int my_team(const std::vector<OverlayPlayer>& players) {
  for (const OverlayPlayer& p : players) {
    if (p.is_author && p.team_number && (*p.team_number == 1 || *p.team_number == 2)) {
      return *p.team_number;
    }
  }
  return 2;
}

// window_team is a role, not a team number. If the author is on team 2, the allies' window (1)
// collects team 2 and the enemies' window (2) collects team 1.
std::vector<OverlayPlayer> players_of_window(const std::vector<OverlayPlayer>& players,
                                             int window_team) {
  const int mine = my_team(players);
  std::vector<OverlayPlayer> out;
  for (const OverlayPlayer& p : players) {
    if (!p.team_number) continue;
    const int team = *p.team_number;
    const bool ours = team == mine;
    const bool theirs = (team == 1 || team == 2) && team != mine;
    if (window_team == kAlliesTeam ? ours : theirs) out.push_back(p);
  }
  return out;
}

void sort_players(std::vector<OverlayPlayer>& players, int sort_mode) {
  auto by = [&](auto less) { std::sort(players.begin(), players.end(), less); };
  switch (sort_mode) {
    case 2:
      return by([](const auto& a, const auto& b) { return less_like_in_game(a, b, false); });
    case 3:
      return by([](const auto& a, const auto& b) {
        return less_by_value(a.win_rate.value_or(-10000.0f), b.win_rate.value_or(-10000.0f), a, b);
      });
    case 4:
      return by([](const auto& a, const auto& b) {
        // The same idea with a lower floor: a damage of -5 still sorts ahead of a missing one.
        return less_by_value(a.avg_damage.value_or(-1000000.0f),
                             b.avg_damage.value_or(-1000000.0f), a, b);
      });
    case 5:
      return by([](const auto& a, const auto& b) {
        // Here a missing count and a real 0 are equal, and the nickname decides between them.
        return less_by_value(a.battles.value_or(0u), b.battles.value_or(0u), a, b);
      });
    default:
      return by([](const auto& a, const auto& b) { return less_like_in_game(a, b, true); });
  }
}

Columns effective_columns(const std::vector<OverlayPlayer>& window_players,
                          const DisplayFields& fields) {
  if (!fields.smart) return Columns{fields.nick, fields.tank};
  std::unordered_map<std::string, int> seen;
  bool repeated = false;
  for (const OverlayPlayer& p : window_players) {
    // Players without a tank name are not counted, so two unknown tanks do not bring the nick
    // column back.
    if (p.tank_short && ++seen[*p.tank_short] >= 2) repeated = true;
  }
  return Columns{repeated, true};
}

std::u16string shown_nickname(const OverlayPlayer& player, const TextContext& context) {
  std::u16string text = display_name(player, context);
  // The star is added before the cut, so it uses up two units of the nickname's limit.
  if (player.is_author) text.insert(0, kStar);
  const int limit = config::limit_nick_chars(context.max_nick_chars);
  return cut(std::move(text), static_cast<std::size_t>(limit));
}

std::u16string shown_tank(const OverlayPlayer& player, const TextContext& context, bool star) {
  // A tank the list does not know (new, or never listed by the encyclopedia)
  // shows its id, which names it, where "n/a" would look like a failure.
  std::u16string text = player.tank_short ? utf8_to_utf16(*player.tank_short)
                        : player.tank_id  ? u"#" + ascii_to_utf16(std::to_string(*player.tank_id))
                                          : context.not_available;
  if (star && player.is_author) text.insert(0, kStar);
  // A tank with gun marks keeps only 7 units instead of 10. The star counts here too, leaving 8
  // letters of a long name for an author without marks.
  return cut(std::move(text), player.has_gunmarks() ? 7 : 10);
}

// A missing win rate reads "0.00%" and a missing battle count "0"; average damage and the tank
// cells show the not-available text instead.
std::u16string win_rate_text(const OverlayPlayer& player) {
  return format("%.2f%%", static_cast<double>(player.win_rate.value_or(0.0f)));
}

std::u16string battles_text(const OverlayPlayer& player) {
  return format("%u", static_cast<unsigned>(player.battles.value_or(0u)));
}

std::u16string avg_damage_text(const OverlayPlayer& player, const TextContext& context) {
  if (!player.avg_damage) return context.not_available;
  return format("%.0f", static_cast<double>(*player.avg_damage));
}

std::u16string tank_battles_text(const OverlayPlayer& player, const TextContext& context) {
  if (!player.tank_battles) return context.not_available;
  return format("%u", static_cast<unsigned>(*player.tank_battles));
}

std::u16string tank_win_rate_text(const OverlayPlayer& player, const TextContext& context) {
  if (!player.tank_win_rate) return context.not_available;
  return format("%.2f%%", static_cast<double>(*player.tank_win_rate));
}

std::u16string age_text(std::int64_t fetched_at, const TextContext& context) {
  // Beyond a century is the same "36500 d": the difference of any two times fits.
  constexpr std::int64_t kCentury = 100LL * 365 * 86400;
  // Both range checks come before the subtraction, and neither subtracts fetched_at, so even the
  // smallest 64-bit time cannot overflow. A time in the future counts as age 0.
  const std::int64_t seconds = fetched_at >= context.now ? 0
                               : fetched_at < context.now - kCentury ? kCentury
                                                                     : context.now - fetched_at;
  const std::int64_t minutes = seconds / 60;
  const auto with_unit = [](std::int64_t n, const std::u16string& unit) {
    return ascii_to_utf16(std::to_string(n)) + u" " + unit;
  };
  // Divisions round down: 150 s gives 2 minutes, and 86,399 s gives 1,439 minutes, shown as 23
  // hours. Ages under a minute are raised to 1.
  if (minutes < 60) return with_unit(std::max<std::int64_t>(minutes, 1), context.minutes_unit);
  if (minutes < 24 * 60) return with_unit(minutes / 60, context.hours_unit);
  return with_unit(minutes / (24 * 60), context.days_unit);
}

Rgb nickname_colour(const OverlayPlayer& player, const TextContext& context,
                    std::uint32_t tick_ms) {
  // The special colours outrank the failure colour, so a tester whose statistics failed keeps the
  // tester's red in every scheme.
  if (auto special = special_colour(player, display_name(player, context), tick_ms)) {
    return *special;
  }
  // Files without the member say so by the library's placeholder nickname alone.
  if (player.statistics_failed || shown_nickname(player, context) == kPressAccount) {
    return palette_of(context.scheme).failure;
  }
  return palette::white;
}

std::map<std::int32_t, int> platoon_numbers(const std::vector<OverlayPlayer>& sorted) {
  std::map<std::int32_t, int> numbers;
  int next = 0;
  for (const OverlayPlayer& p : sorted) {
    // in_platoon() is tested first because the id is dereferenced right after it. A platoon
    // already numbered is skipped without advancing the counter.
    if (!p.in_platoon() || numbers.count(*p.platoon_id) != 0) continue;
    // Ids 40, 10, 40, 30, 20 get 1, 2, 1, 3, 1: the fourth platoon reuses the first number.
    numbers[*p.platoon_id] = next % 3 + 1;
    ++next;
  }
  return numbers;
}

namespace {

// One column's team average: the mean of the players who have the value, drawn in
// the column's colour for it, or "n/a" in grey when nobody has it.
template <typename Value, typename Colour>
void average_cell(const std::vector<OverlayPlayer>& players,
                  std::optional<Value> OverlayPlayer::*member, const char* pattern,
                  Colour colour_of, const TextContext& context, std::u16string& text,
                  Rgb& colour) {
  double sum = 0;
  int count = 0;
  for (const OverlayPlayer& p : players) {
    // The sum is kept in double and only present values are counted, so win rates of 50, none and
    // 61 average 55.5 over two players, not 37 over three.
    if (p.*member) sum += static_cast<double>(*(p.*member)), ++count;
  }
  // Returning here also avoids dividing by zero for an empty team.
  if (count == 0) {
    text = context.not_available;
    colour = palette::missing_grey;
    return;
  }
  const double avg = sum / count;
  text = format(pattern, avg);
  // The colour is chosen from the unrounded mean, not from the text.
  colour = colour_of(avg);
}

// Numbers from an earlier fetch, for a player whose own are missing: the texts and
// thresholds of this battle's numbers, dimmed, with their age.
void remembered_cells(const RememberedStatistics& remembered, const TextContext& context,
                      std::uint32_t tick_ms, TableRow& row) {
  // A temporary player carries the old numbers through the same text functions as current ones, so
  // both are formatted alike.
  OverlayPlayer earlier;
  earlier.battles = remembered.battles;
  earlier.win_rate = remembered.win_rate;
  earlier.avg_damage = remembered.avg_damage;
  row.battles = battles_text(earlier);
  row.win_rate = win_rate_text(earlier);
  row.avg_damage = avg_damage_text(earlier, context);
  const Palette& bands = palette_of(context.scheme);
  row.battles_colour =
      dimmed(earlier.battles ? battles_colour(*earlier.battles, tick_ms, bands) : bands.plain);
  row.win_rate_colour = dimmed(win_rate_colour(earlier.win_rate, bands));
  row.avg_damage_colour = dimmed(avg_damage_colour(earlier.avg_damage, bands));
  // Numbers in this battle's tank are not remembered: its "n/a" fades with the rest.
  row.tank_battles_colour = dimmed(row.tank_battles_colour);
  // Dims the colour already in the row, so the tank cells must be filled before this function
  // runs, and it must run only once per row.
  row.tank_win_rate_colour = dimmed(row.tank_win_rate_colour);
  row.age = age_text(remembered.fetched_at, context);
}

}  // namespace

TeamAverages team_averages(const std::vector<OverlayPlayer>& players,
                           const TextContext& context, std::uint32_t tick_ms) {
  TeamAverages out;
  const Palette& bands = palette_of(context.scheme);
  const auto battles_colour_of = [&](double avg) {
    // The battle thresholds take whole numbers, so the mean is rounded to the nearest first.
    return battles_colour(static_cast<std::uint32_t>(std::llround(avg)), tick_ms, bands);
  };
  average_cell(players, &OverlayPlayer::battles, "%.0f", battles_colour_of, context, out.battles,
               out.battles_colour);
  average_cell(
      players, &OverlayPlayer::win_rate, "%.2f%%",
      [&](double avg) { return win_rate_colour(static_cast<float>(avg), bands); }, context,
      out.win_rate,
      out.win_rate_colour);
  average_cell(
      players, &OverlayPlayer::avg_damage, "%.0f",
      [&](double avg) { return avg_damage_colour(static_cast<float>(avg), bands); }, context,
      out.avg_damage, out.avg_damage_colour);
  return out;
}

namespace {

// The met-before cells and the session line, once the history has answered.
void add_history(WindowTable& table, const std::vector<OverlayPlayer>& sorted, int window_team,
                 const DisplayFields& fields, const TextContext& context,
                 const HistoryCells& history) {
  const Palette& palette = palette_of(context.scheme);
  if (fields.met_before && history.met_before) {
    // rows[i] must belong to sorted[i]: call this once every row is built, with the same unchanged
    // list.
    for (std::size_t i = 0; i < sorted.size(); ++i) {
      for (const MetBefore& met : *history.met_before) {
        // There is no early exit, so if an account appeared twice in the history, the later entry
        // would win.
        if (met.account_id != sorted[i].account_id || sorted[i].is_author) continue;
        const MetBeforeCell cell =
            met_before_cell(met, context.streamer_mode, history.utc_offset_s, palette);
        table.rows[i].met_before = cell.text;
        table.rows[i].met_before_colour = cell.colour;
        // One non-empty cell is enough to show the column; when all stay empty it takes no space.
        if (!cell.text.empty()) table.show_met_before = true;
      }
    }
  }
  if (fields.session_line && window_team == kAlliesTeam && history.session &&
      history.session->battles > 0) {
    const std::wstring text = session_text(*history.session);
    // Copies one wchar_t into one char16_t, which is exact where wchar_t holds UTF-16 units, as on
    // Windows.
    table.session_line.assign(text.begin(), text.end());
  }
}

}  // namespace

WindowTable build_window_table(const std::vector<OverlayPlayer>& players, int window_team,
                               int sort_mode, const DisplayFields& fields,
                               const TextContext& context, std::uint32_t tick_ms,
                               const HistoryCells& history) {
  // A private copy, so sorting leaves the caller's list in its order.
  std::vector<OverlayPlayer> mine = players_of_window(players, window_team);
  const int other_team = window_team == kAlliesTeam ? kEnemiesTeam : kAlliesTeam;
  WindowTable table;
  table.other_window_rows = players_of_window(players, other_team).size();
  sort_players(mine, sort_mode);
  table.columns = effective_columns(mine, fields);
  table.show_battles = fields.battles;
  table.show_win_rate = fields.win_rate;
  table.show_avg_damage = fields.avg_damage;
  table.show_averages = fields.averages;
  table.streamer_marker = context.streamer_mode;
  table.show_tank_stats = fields.tank_stats;

  // True only when the nick is hidden and the tank is shown; the tank cell then takes over the
  // author's star and the special colours.
  const bool tank_stands_in = !table.columns.nick && table.columns.tank;
  const Palette& bands = palette_of(context.scheme);
  // Must follow the sort, since numbers go by first appearance from the top row down.
  const std::map<std::int32_t, int> platoons = platoon_numbers(mine);
  table.rows.reserve(mine.size());
  for (const OverlayPlayer& p : mine) {
    // The row joins the table at the end of the loop, so rows.size() + 1 is its number counted
    // from 1.
    TableRow row;
    // Colours and order still follow the real nickname; only its text is hidden.
    row.nick = context.streamer_mode && !p.is_author
                   ? streamer_nickname(p, table.rows.size() + 1, context)
                   : shown_nickname(p, context);
    row.tank = shown_tank(p, context, tank_stands_in);
    // Measured without the star, and left empty when neither name nor id is known, so the
    // not-available text does not count as a tank to measure.
    if (p.tank_short || p.tank_id) row.tank_measure = shown_tank(p, context, false);
    row.battles = battles_text(p);
    row.win_rate = win_rate_text(p);
    row.avg_damage = avg_damage_text(p, context);
    row.nick_colour = nickname_colour(p, context, tick_ms);
    row.tank_colour = palette::tank_grey;
    if (tank_stands_in) {
      if (auto special = special_colour(p, display_name(p, context), tick_ms)) {
        row.tank_colour = *special;
      }
    }
    row.battles_colour = p.battles ? battles_colour(*p.battles, tick_ms, bands) : bands.plain;
    row.win_rate_colour = win_rate_colour(p.win_rate, bands);
    row.avg_damage_colour = avg_damage_colour(p.avg_damage, bands);
    // at() finds the id, because the map was built from this same list with the same in_platoon()
    // test.
    if (p.in_platoon()) row.platoon_number = platoons.at(*p.platoon_id);
    // Negative counts draw icon 3 and counts above 3 are capped there.
    if (p.has_gunmarks()) row.gunmark_icon = *p.gunmarks < 0 ? 3 : std::min(*p.gunmarks, 3);
    // The overall columns' thresholds; grey while the numbers are not known.
    row.tank_battles = tank_battles_text(p, context);
    row.tank_win_rate = tank_win_rate_text(p, context);
    row.tank_battles_colour =
        p.tank_battles ? battles_colour(*p.tank_battles, tick_ms, bands) : palette::missing_grey;
    row.tank_win_rate_colour =
        p.tank_win_rate ? win_rate_colour(p.tank_win_rate, bands) : palette::missing_grey;
    // The battle count alone decides: without it, all three overall cells are replaced by the
    // remembered numbers, and with it they stay as they are.
    if (p.remembered && !p.battles) remembered_cells(*p.remembered, context, tick_ms, row);
    table.rows.push_back(std::move(row));
  }
  // The averages read each player's own fields, so remembered numbers shown in the rows do not
  // enter them.
  table.averages = team_averages(mine, context, tick_ms);
  add_history(table, mine, window_team, fields, context, history);
  return table;
}

}  // namespace quillfen::overlay
