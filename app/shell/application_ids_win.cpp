// The player's application ids: handing the stored ones to the library, asking
// for one on Run when none is configured, and the settings screen that changes or
// removes them. A typed id is on screen only while it is typed: the console is
// cleared right after the check, and every later line shows it masked.
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "app/config/application_ids.h"
#include "app/config/config_store.h"
#include "app/config/log.h"
#include "app/i18n/failure_texts.h"
#include "app/i18n/keyed_lines.h"
#include "app/i18n/keys.h"
#include "app/i18n/localization.h"
#include "app/shell/console.h"
#include "app/shell/console_format.h"
#include "app/shell/menus_win.h"
#include "common/utf16.h"
#include "app/monitor/library_contexts.h"
#include "library/include/quillfen/library.h"

namespace quillfen::shell {

namespace {

using i18n::localized;
using i18n::say;
namespace keys = i18n::keys;

quillfen_context* context_of(const monitor::LibraryContexts& library, bool lesta) {
  return library.of(lesta ? monitor::Publisher::lesta : monitor::Publisher::wargaming);
}

const wchar_t* developer_room(bool lesta) {
  return lesta ? L"https://developers.lesta.ru/applications/"
               : L"https://developers.wargaming.net/applications/";
}

const wchar_t* publisher_name(bool lesta) { return lesta ? L"Lesta" : L"Wargaming"; }

bool environment_overrides(bool lesta) {
  return ::GetEnvironmentVariableW(
             lesta ? L"QUILLFEN_LESTA_APPLICATION_IDS" : L"QUILLFEN_WG_APPLICATION_IDS", nullptr,
             0) != 0 ||
         ::GetLastError() != ERROR_ENVVAR_NOT_FOUND;
}

std::string stored_ids(bool lesta) {
  return config::read_config_string(std::string(config::application_ids_member(lesta)))
      .value_or("");
}

void store_ids(const monitor::LibraryContexts& library, bool lesta, const std::string& ids) {
  config::write_config_string(std::string(config::application_ids_member(lesta)), ids);
  quillfen_set_application_ids(context_of(library, lesta), ids.c_str());
}

void redraw_header() {
  clear_console();
  print_banner();
  print_credits();
}

// Checks every typed id; the first failure's cause, or QUILLFEN_FAILURE_NONE.
int32_t check_ids(const monitor::LibraryContexts& library, bool lesta, const std::vector<std::string>& ids) {
  say(keys::app_id_checking);
  for (const std::string& id : ids) {
    const int32_t cause = quillfen_check_application_id(context_of(library, lesta), id.c_str());
    if (cause != QUILLFEN_FAILURE_NONE) return cause;
  }
  return QUILLFEN_FAILURE_NONE;
}

void show_check_failure(int32_t cause) {
  switch (cause) {
    case QUILLFEN_FAILURE_APPLICATION_ID_REFUSED: say(keys::app_id_refused); break;
    case QUILLFEN_FAILURE_API_UNREACHABLE: say(keys::app_id_network); break;
    default: {
      const std::wstring_view key = i18n::failure_key(cause);
      config::log_message(L"\u274C " + localized(key), i18n::severity_of(key));
      break;
    }
  }
}

// Asks until the API accepts what the player types or the player gives an empty
// line. True when ids were stored.
bool ask_and_store(const monitor::LibraryContexts& library, bool lesta) {
  for (;;) {
    print_line(localized(keys::app_id_prompt));
    const std::vector<std::string> ids =
        config::split_application_ids(unicode::utf16_to_utf8(
            std::wstring_view(read_console_line()), unicode::LoneSurrogates::replace));
    if (ids.empty()) return false;
    const int32_t cause = check_ids(library, lesta, ids);
    redraw_header();  // the typed id leaves the screen
    if (cause == QUILLFEN_FAILURE_NONE) {
      const std::string joined = config::joined_application_ids(ids);
      store_ids(library, lesta, joined);
      i18n::say_with(keys::app_id_accepted, std::wstring(publisher_name(lesta)) + L" " +
                                                config::masked_application_ids(joined));
      return true;
    }
    show_check_failure(cause);
  }
}

void explain_where_to_get_one(bool lesta) {
  print_line(localized(keys::app_id_missing_1));
  print_line(localized(keys::app_id_missing_2) + L" " + developer_room(lesta));
  print_line(localized(keys::app_id_missing_3));
  print_line(localized(keys::app_id_missing_4));
}

}  // namespace

void hand_stored_application_ids_to_library(const monitor::LibraryContexts& library) {
  for (bool lesta : {false, true}) {
    quillfen_set_application_ids(context_of(library, lesta), stored_ids(lesta).c_str());
  }
}

void ensure_application_id(const monitor::LibraryContexts& library, bool lesta) {
  if (quillfen_has_application_ids(context_of(library, lesta)) != 0) return;
  explain_where_to_get_one(lesta);
  if (!ask_and_store(library, lesta)) say(keys::app_id_skipped);
}

void application_ids_screen(const monitor::LibraryContexts& library) {
  for (;;) {
    redraw_header();
    print_line(localized(keys::app_id_title));
    for (bool lesta : {false, true}) {
      const std::wstring masked = config::masked_application_ids(stored_ids(lesta));
      print_line(std::wstring(L"  ") + publisher_name(lesta) + L": " +
                 (masked.empty() ? localized(keys::app_id_not_set) : masked));
      if (environment_overrides(lesta)) print_line(localized(keys::app_id_env_note));
    }
    print_menu_option(1, localized(keys::app_id_change) + L" Wargaming");
    print_menu_option(2, localized(keys::app_id_change) + L" Lesta");
    print_menu_option(3, localized(keys::app_id_remove) + L" Wargaming");
    print_menu_option(4, localized(keys::app_id_remove) + L" Lesta");
    print_menu_option(5, localized(keys::settings_back));
    print_line(localized(keys::enter_choice_1_5));
    const int choice = exact_choice(read_console_line(), 5);
    if (choice == 5) return;
    if (choice == 1 || choice == 2) {
      const bool lesta = choice == 2;
      redraw_header();
      explain_where_to_get_one(lesta);
      if (!ask_and_store(library, lesta)) continue;
      wait_for_enter();
    } else if (choice == 3 || choice == 4) {
      store_ids(library, choice == 4, "");
    }
  }
}

}  // namespace quillfen::shell
