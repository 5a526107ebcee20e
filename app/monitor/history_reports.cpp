/*
 * Turns the history's events into localized console lines and log entries. history_reports() hands
 * out a set of callbacks, and the text helpers above it build what they print. Language and
 * palette are looked up when a callback runs, not when the set is made.
 */
#include "app/monitor/history_reports.h"

#include <cstdio>

#include "app/log/log.h"
#include "app/log/log_output.h"
#include "app/paths/paths.h"
#include "app/i18n/keyed_lines.h"
#include "app/i18n/keys.h"
#include "app/i18n/localization.h"
#include "app/i18n/text_slots.h"
#include "app/monitor/session_line.h"
#include "app/overlay/judging_palette.h"

namespace quillfen::monitor {

namespace {

// Widens byte by byte, so the text must be ASCII: a UTF-8 sequence would become several wrong
// characters.
std::wstring widen_ascii(const std::string& s) { return std::wstring(s.begin(), s.end()); }

}  // namespace

std::wstring grouped_count(std::size_t n, int language) {
  return i18n::grouped_number(static_cast<std::int64_t>(n), language);
}

std::wstring history_progress_line(std::size_t done, std::size_t total) {
  std::wstring text = i18n::localized(i18n::keys::history_reading);
  const int language = i18n::current_language();
  i18n::fill_slot(text, L"{done}", grouped_count(done, language));
  i18n::fill_slot(text, L"{total}", grouped_count(total, language));
  return text;
}

// The callbacks capture nothing, so the returned set may outlive this call.
battle_history::HistoryReports history_reports() {
  battle_history::HistoryReports r;
  r.progress = [](std::size_t done, std::size_t total) {
    logging::log_message(history_progress_line(done, total),
                        i18n::severity_of(i18n::keys::history_reading));
  };
  r.moved_aside = [](const std::filesystem::path& copy) {
    i18n::say_with(i18n::keys::history_broken_kept, copy.wstring());
  };
  r.session_battle = [](const battle_history::Battle& battle,
                        const battle_history::SessionTally& session) {
    const ConsoleSessionLine line = session_console_line(battle, session, overlay::judging_palette());
    logging::log_message(line.text, logging::Severity::info, line.tint);
  };
  r.stopped = [](const std::string& reason) {
    i18n::say_with(i18n::keys::history_stopped, history_database_path().wstring());
    // The reason goes to the log untranslated; the localized message is given only the database
    // path.
    logging::log_to_file(L"History stopped: " + widen_ascii(reason));
  };
  return r;
}

std::filesystem::path history_database_path() {
  return paths::app_data_dir() / "history.sqlite3";
}

std::string local_date_today() {
  const logging::LocalTime now = logging::local_time_now();
  char date[16];
  // The remainders cap the digits at 4, 2 and 2: with two dashes and the terminator, 11 of the 16
  // chars. Zero padding turns 4 January 2027 into 2027-01-04, so text order is date order.
  std::snprintf(date, sizeof date, "%04u-%02u-%02u", now.year % 10000, now.month % 100,
                now.day % 100);
  return date;
}

}  // namespace quillfen::monitor
