/*
 * Settles what a run will watch and fills the RunContext on the way. The client is asked first,
 * because the publisher row read after it decides whether a region is needed and whose application
 * id is checked. Then come the tank data, the replays folder and, inside it, the active recording
 * folder. Questions are repeated until they get a usable answer, so run_setup ends with
 * watched_path set.
 */
#include <windows.h>

#include <optional>
#include <string>
#include <system_error>

#include "app/config/config_members.h"
#include "app/config/config_store.h"
#include "app/config/publishers.h"
#include "app/log/log.h"
#include "app/i18n/keyed_lines.h"
#include "app/i18n/keys.h"
#include "app/i18n/localization.h"
#include "app/monitor/recording_folders.h"
#include "app/monitor/replays_folder_search.h"
#include "app/shell/console.h"
#include "app/shell/console_format.h"
#include "app/shell/credits_settings.h"
#include "app/shell/menus_win.h"
#include "app/monitor/library_contexts.h"
#include "common/quiet_fs.h"
#include "library/include/quillfen/library.h"

namespace quillfen::shell {

namespace fs = std::filesystem;

namespace {

using i18n::localized;
using i18n::localized_with;
using i18n::say;
namespace keys = i18n::keys;

void note(std::wstring_view text) { logging::log_to_file(text); }

monitor::GameClient ask_game_client() {
  print_line(localized(keys::choose_client));
  const std::wstring_view names[] = {keys::client1, keys::client2, keys::client3};
  const std::wstring_view lines[] = {keys::client1_line, keys::client2_line, keys::client3_line};
  for (int i = 0; i < 3; ++i) {
    if (has_console_output()) {
      print_menu_option(bracketed(i + 1), localized(names[i]));
    } else {
      // Without console output a single string per client replaces the bracketed number and the
      // name.
      print_line(localized(lines[i]));
    }
  }
  for (;;) {
    print_line(localized(keys::enter_123));
    // A choice of 0 means the input was none of 1 to 3, and the question is put again.
    if (const int choice = exact_choice(read_console_line(), 3)) {
      // The number is cast straight to the enum, so the order of the menu lines must match the
      // GameClient values: typing 2 gives the client whose value is 2.
      return static_cast<monitor::GameClient>(choice);
    }
    say(keys::invalid_input_try_again);
  }
}

fs::path search_replays(monitor::GameClient client) {
  switch (client) {
    case monitor::GameClient::wargaming_center: return monitor::find_wg_replays_dir();
    case monitor::GameClient::microsoft_store: return monitor::find_store_replays_dir();
    case monitor::GameClient::lesta_center: break;
  }
  // Placed after the switch, so that every path returns a folder, also for a value outside the
  // enum.
  return monitor::find_lesta_replays_dir();
}


// Asks until the user types an existing folder; the text is used exactly as typed.
fs::path ask_replays_folder() {
  for (;;) {
    say(keys::cannot_auto_find_replays_dir);
    print_line(localized(keys::enter_replays_path_manually));
    const std::wstring typed = read_console_line();
    // An empty line is turned down before the file system is asked.
    if (!typed.empty() && files::directory_exists(fs::path(typed))) {
      note(localized_with(keys::accepted_path, typed));
      return fs::path(typed);
    }
    say(keys::folder_not_exists_try_again);
  }
}

}  // namespace

bool run_setup(monitor::RunContext& run) {
  run.client = ask_game_client();
  const config::PublisherRow& publisher = run.publisher();
  clear_console();
  print_banner();
  print_credits();

  // A publisher with an empty region_member has no region to settle. Otherwise a valid stored
  // region goes to the library without a question, and a missing or invalid one opens the region
  // menu.
  if (!publisher.region_member.empty()) {
    if (config::valid_region(config::read_config_string(std::string(publisher.region_member)))) {
      apply_region_setting(*run.library);
    } else {
      choose_region(*run.library);
    }
  }
  // The region is settled, so the id check asks the right host. Tank data that
  // waited for an id is loaded now.
  ensure_application_id(*run.library, publisher);
  // run_program has called this once at start-up, before the client was known.
  run.library->load_tank_data();

  say(keys::search_replays);
  fs::path replays = search_replays(run.client);
  if (replays.empty()) replays = ask_replays_folder();
  note(localized_with(keys::found_replays_dir, replays.wstring()));

  // The active folder lies inside the replays folder; history_options in program_win.cpp goes back
  // to the parent when watched_path is a recording folder.
  if (const std::optional<fs::path> active = monitor::find_active_recording_folder(replays)) {
    run.watched_path = *active;
    note(localized_with(keys::found_active_recording_folder, active->filename().wstring()));
  } else {
    run.watched_path = replays;
    say(keys::active_folder_not_found);
    say(keys::normal_if_not_in_battle);
    say(keys::will_monitor);
  }

  std::error_code ec;
  // With the error_code argument a failure does not throw, and a folder that already exists is no
  // error.
  fs::create_directories(run.working_folder, ec);
  note(localized_with(keys::working_dir, run.working_folder.wstring()));
  note(localized(keys::inspector_builtin));
  if (!run.library->tester_marks_available()) note(localized(keys::tester_marks_off));

  for (const std::wstring_view key : {keys::hotkeys, keys::get_players, keys::overlay_toggle,
                                      keys::opacity, keys::scale}) {
    say(key);
  }
  // Named like F1 and F2 whatever was registered; the main loop says where it went
  // when F5 was taken.
  i18n::say_with(keys::streamer_hotkey_hint, L"F5");
  say(keys::exit);
  return true;
}

}  // namespace quillfen::shell
