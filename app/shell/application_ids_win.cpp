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
#include "app/config/publishers.h"
#include "app/log/log.h"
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

using config::PublisherRow;

bool environment_overrides(const PublisherRow& publisher) {
  const std::wstring variable(publisher.application_ids_variable);
  return ::GetEnvironmentVariableW(variable.c_str(), nullptr, 0) != 0 ||
         ::GetLastError() != ERROR_ENVVAR_NOT_FOUND;
}

std::string stored_ids(const PublisherRow& publisher) {
  return config::read_config_string(std::string(publisher.application_ids_member)).value_or("");
}

void store_ids(const monitor::LibraryContexts& library, const PublisherRow& publisher,
               const std::string& ids) {
  config::write_config_string(std::string(publisher.application_ids_member), ids);
  quillfen_set_application_ids(library.of(publisher), ids.c_str());
}

void redraw_header() {
  clear_console();
  print_banner();
  print_credits();
}

// Checks every typed id; the first failure's cause, or QUILLFEN_FAILURE_NONE.
int32_t check_ids(const monitor::LibraryContexts& library, const PublisherRow& publisher,
                  const std::vector<std::string>& ids) {
  say(keys::app_id_checking);
  for (const std::string& id : ids) {
    const int32_t cause = quillfen_check_application_id(library.of(publisher), id.c_str());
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
      logging::log_message(L"\u274C " + localized(key), i18n::severity_of(key));
      break;
    }
  }
}

// Asks until the API accepts what the player types or the player gives an empty
// line. True when ids were stored.
bool ask_and_store(const monitor::LibraryContexts& library, const PublisherRow& publisher) {
  for (;;) {
    print_line(localized(keys::app_id_prompt));
    const std::vector<std::string> ids =
        config::split_application_ids(unicode::utf16_to_utf8(
            std::wstring_view(read_console_line()), unicode::LoneSurrogates::replace));
    if (ids.empty()) return false;
    const int32_t cause = check_ids(library, publisher, ids);
    redraw_header();  // the typed id leaves the screen
    if (cause == QUILLFEN_FAILURE_NONE) {
      const std::string joined = config::joined_application_ids(ids);
      store_ids(library, publisher, joined);
      i18n::say_with(keys::app_id_accepted, std::wstring(publisher.display_name) + L" " +
                                                config::masked_application_ids(joined));
      return true;
    }
    show_check_failure(cause);
  }
}

void explain_where_to_get_one(const PublisherRow& publisher) {
  print_line(localized(keys::app_id_missing_1));
  print_line(localized(keys::app_id_missing_2) + L" " + std::wstring(publisher.developer_room));
  print_line(localized(keys::app_id_missing_3));
  print_line(localized(keys::app_id_missing_4));
}

}  // namespace

void hand_stored_application_ids_to_library(const monitor::LibraryContexts& library) {
  for (const PublisherRow* publisher : config::kPublisherRows) {
    quillfen_set_application_ids(library.of(*publisher), stored_ids(*publisher).c_str());
  }
}

void ensure_application_id(const monitor::LibraryContexts& library,
                           const config::PublisherRow& publisher) {
  if (quillfen_has_application_ids(library.of(publisher)) != 0) return;
  explain_where_to_get_one(publisher);
  if (!ask_and_store(library, publisher)) say(keys::app_id_skipped);
}

void application_ids_screen(const monitor::LibraryContexts& library) {
  for (;;) {
    redraw_header();
    print_line(localized(keys::app_id_title));
    const auto& rows = config::kPublisherRows;
    for (const PublisherRow* publisher : rows) {
      const std::wstring masked = config::masked_application_ids(stored_ids(*publisher));
      print_line(std::wstring(L"  ") + std::wstring(publisher->display_name) + L": " +
                 (masked.empty() ? localized(keys::app_id_not_set) : masked));
      if (environment_overrides(*publisher)) print_line(localized(keys::app_id_env_note));
    }
    // 1-2: change the first or second publisher's ids, 3-4: remove them.
    for (int option = 1; option <= 4; ++option) {
      const PublisherRow& publisher = *rows[static_cast<std::size_t>((option - 1) % 2)];
      print_menu_option(option, localized(option <= 2 ? keys::app_id_change : keys::app_id_remove) +
                                    L" " + std::wstring(publisher.display_name));
    }
    print_menu_option(5, localized(keys::settings_back));
    print_line(localized(keys::enter_choice_1_5));
    const int choice = exact_choice(read_console_line(), 5);
    if (choice == 5) return;
    if (choice < 1 || choice > 4) continue;
    const PublisherRow& publisher = *rows[static_cast<std::size_t>((choice - 1) % 2)];
    if (choice <= 2) {
      redraw_header();
      explain_where_to_get_one(publisher);
      if (!ask_and_store(library, publisher)) continue;
      wait_for_enter();
    } else {
      store_ids(library, publisher, "");
    }
  }
}

}  // namespace quillfen::shell
