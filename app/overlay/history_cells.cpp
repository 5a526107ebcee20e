/*
 * Builds two display texts: a session summary and the cell for a player met before. The summary
 * fills slots in a localized template, with counts and damage formatted in their own templates
 * first. The cell joins the number of shared battles with the local date of the last one, and
 * takes its colour from the side met more often.
 */
#include "app/overlay/history_cells.h"

#include <cmath>
#include <cstdio>

#include "app/i18n/keys.h"
#include "app/i18n/localization.h"
#include "app/i18n/text_slots.h"
#include "app/overlay/cell_text.h"

namespace quillfen::overlay {

namespace {

// Day and month of a day count since 1970-01-01 (Howard Hinnant's civil_from_days).
std::pair<unsigned, unsigned> day_and_month(std::int64_t days) {
  // Counts from 1 March of year 0, so that a leap day falls at the end of its year. Day 0 becomes
  // 719468: era 4, doe 135080, yoe 369, doy 306, mp 10, which gives day 1, month 1.
  days += 719468;
  const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const auto doe = static_cast<unsigned>(days - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned day = doy - (153 * mp + 2) / 5 + 1;
  const unsigned month = mp < 10 ? mp + 3 : mp - 9;
  return {day, month};
}

// Rounds down where plain division rounds towards zero: a local time of -3600 s belongs to day -1,
// 31 December, not to day 0.
std::int64_t floor_div(std::int64_t a, std::int64_t b) {
  return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

}  // namespace

std::wstring session_text(const SessionSummary& s) {
  return with_session_slots(i18n::localized(i18n::keys::session_summary), s);
}

std::wstring with_session_slots(std::wstring text, const SessionSummary& s) {
  const int language = i18n::current_language();
  const auto counted = [&](std::wstring_view key, std::int64_t n) {
    std::wstring counted_text = i18n::localized(key);
    i18n::fill_slot(counted_text, L"{n}", i18n::grouped_number(n, language));
    return counted_text;
  };
  i18n::fill_slot(text, L"{battles}",
            counted(s.battles == 1 ? i18n::keys::session_battles_one
                                   : i18n::keys::session_battles_many,
                    s.battles));
  // Whole percent, rounded: 2 wins in 3 battles give 67. No battles give 0 instead of a division
  // by zero.
  const long share = s.battles > 0 ? std::lround(100.0 * s.wins / s.battles) : 0;
  i18n::fill_slot(text, L"{wins}", std::to_wstring(share));
  std::wstring damage = i18n::localized(i18n::keys::session_damage);
  i18n::fill_slot(damage, L"{n}", s.avg_damage ? i18n::grouped_number(*s.avg_damage, language) : L"?");
  i18n::fill_slot(text, L"{average}", damage);
  return text;
}

MetBeforeCell met_before_cell(const MetBefore& met, bool streamer_mode, std::int32_t utc_offset_s,
                              const Palette& palette) {
  MetBeforeCell cell;
  const int total = met.with_battles + met.against_battles;
  // Never met: the cell stays as default-constructed.
  if (total <= 0) return cell;
  char buffer[32];
  int n = std::snprintf(buffer, sizeof buffer, "%d", total);
  std::u16string text = ascii_to_utf16(std::string_view(buffer, static_cast<std::size_t>(n)));
  text += u'\u00D7';
  // Streamer mode or an unknown start time leaves the count alone, without a date.
  if (!streamer_mode && met.last_started_at > 0) {
    const auto [day, month] = day_and_month(floor_div(met.last_started_at + utc_offset_s, 86400));
    n = std::snprintf(buffer, sizeof buffer, " %02u.%02u", day, month);
    text += ascii_to_utf16(std::string_view(buffer, static_cast<std::size_t>(n)));
  }
  cell.text = std::move(text);
  // A tie, such as one battle on each side, is plain.
  cell.colour = met.with_battles > met.against_battles   ? palette.mostly_with
                : met.against_battles > met.with_battles ? palette.mostly_against
                                                         : palette.plain;
  return cell;
}

}  // namespace quillfen::overlay
