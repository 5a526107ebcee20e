// The main menu's history page: written into the data folder, then opened in the
// player's browser. That file, just written, is the only thing the program opens.
// Once there, it is written again after each battle of a run, so that the browser's
// refresh shows the session.
#include "app/shell/history_page_menu_win.h"

#include <windows.h>

#include <shellapi.h>


#include "app/history_page/page_file.h"
#include "app/i18n/keyed_lines.h"
#include "app/i18n/keys.h"
#include "app/log/log.h"
#include "app/monitor/history_reports.h"
#include "app/overlay/colour_scheme_state.h"
#include "app/paths/paths.h"
#include "app/shell/console.h"
#include "app/shell/menus_win.h"
#include "common/utf16.h"

namespace quillfen::shell {

namespace {

namespace keys = i18n::keys;

std::int64_t unix_seconds(const FILETIME& t) {
  const ULONGLONG ticks = (static_cast<ULONGLONG>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
  // 100 ns ticks since 1601-01-01.
  return static_cast<std::int64_t>(ticks / 10'000'000ULL) - 11'644'473'600LL;
}

history_page::FigureTimes page_times() {
  FILETIME now{}, local{};
  ::GetSystemTimeAsFileTime(&now);
  history_page::FigureTimes t;
  t.now = unix_seconds(now);
  // Today's offset from UTC: a battle of last summer is dated by this winter's clock,
  // at most an hour off.
  if (::FileTimeToLocalFileTime(&now, &local)) t.utc_offset_s = unix_seconds(local) - t.now;
  return t;
}

std::wstring wide(const std::string& utf8) {
  return unicode::utf8_to_utf16<std::wstring>(utf8, unicode::IllFormed::maximal_subpart);
}

std::filesystem::path page_path() { return paths::app_data_dir() / L"history.html"; }

history_page::PageOptions page_options() {
  history_page::PageOptions options;
  options.scheme = overlay::current_colour_scheme();
  options.times = page_times();
  return options;
}

}  // namespace

void show_history_page() {
  const std::filesystem::path page = page_path();
  // The menu comes before the Run step: no session has begun, the page has none.
  const history_page::PageOptions options = page_options();
  const history_page::PageFileOutcome outcome = history_page::write_history_page(
      monitor::history_database_path(), page, monitor::local_date_today(), options);
  if (outcome.moved_aside) i18n::say_with(keys::history_broken_kept, outcome.moved_aside->wstring());
  switch (outcome.result) {
    case history_page::PageFileResult::no_battles:
      i18n::say(keys::history_page_no_battles);
      break;
    case history_page::PageFileResult::unreadable:
      i18n::say_with(keys::history_page_unreadable, wide(outcome.detail));
      break;
    case history_page::PageFileResult::not_written:
      i18n::say_with(keys::history_page_not_written, page.wstring());
      break;
    case history_page::PageFileResult::written: {
      const HINSTANCE opened =
          ::ShellExecuteW(nullptr, L"open", page.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
      // ShellExecuteW tells success by a value above 32.
      if (reinterpret_cast<INT_PTR>(opened) > 32) {
        i18n::say_with(keys::history_page_written, page.wstring());
      } else {
        i18n::say_with(keys::history_page_not_opened, page.wstring());
      }
      break;
    }
  }
  wait_for_enter();
}

void keep_history_page_fresh(battle_history::HistoryStore& store, std::int64_t session_since_ticks) {
  history_page::PageOptions options = page_options();
  options.session_since_ticks = session_since_ticks;
  const std::optional<history_page::PageFileOutcome> outcome =
      history_page::rewrite_history_page(store, page_path(), options);
  // The player is in the game, not at the console: only log.txt hears of it.
  if (outcome && outcome->result != history_page::PageFileResult::written) {
    logging::log_to_file(L"History page not written again: " +
                         (outcome->detail.empty() ? std::wstring(L"cannot write the file")
                                                  : wide(outcome->detail)));
  }
}

}  // namespace quillfen::shell
