#include "app/shell/program_win.h"

#include <windows.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/config/config_members.h"
#include "app/config/config_store.h"
#include "app/config/legacy_migration.h"
#include "app/history/history_service.h"
#include "app/log/log.h"
#include "app/paths/paths.h"
#include "app/i18n/keyed_lines.h"
#include "app/i18n/keys.h"
#include "app/i18n/localization.h"
#include "app/monitor/battle_session_win.h"
#include "app/monitor/history_reports.h"
#include "app/monitor/library_battle_reader.h"
#include "app/monitor/recording_folders.h"
#include "app/monitor/recording_capture_win.h"
#include "app/monitor/replays_folder_search.h"
#include "app/monitor/library_contexts.h"
#include "app/monitor/run_context.h"
#include "app/overlay/colour_scheme_state.h"
#include "app/overlay/overlay_messages.h"
#include "app/overlay/overlay_thread_win.h"
#include "app/shell/console.h"
#include "app/shell/console_control_win.h"
#include "app/shell/history_page_menu_win.h"
#include "app/shell/hotkeys_win.h"
#include "app/shell/menus_win.h"
#include "app/shell/overlay_posts_win.h"
#include "app/shell/streamer_switch_win.h"
#include "common/quiet_fs.h"
#include "library/include/quillfen/library.h"

namespace quillfen::shell {

namespace {

void prepare_console_font() {
  set_console_font(L"Segoe UI", 16);
  // Consoles that cannot show Segoe UI keep their raster font; Consolas is the
  // readable fall-back that every Windows console has.
  if (has_console_output() && current_console_font_face() != L"Segoe UI") {
    set_console_font(L"Consolas", 16);
  }
}

int startup_sort_mode_setting() {
  const config::StartupSortMode start = config::startup_sort_mode(config::read_config_string("sort_mode"));
  if (start.store_default) config::write_config_string("sort_mode", std::to_string(start.mode));
  return start.mode;
}

// Every hotkey returns at once: the session and the overlay act on their own
// threads.
void dispatch_hotkey(WPARAM id, monitor::BattleSession& session) {
  switch (static_cast<int>(id)) {
    case kCaptureHotkey: session.request_fetch(); break;
    case kOverlayHotkey: session.request_overlay(); break;
    case kOpacityDownHotkey: post_to_overlay(overlay::WM_OVERLAY_OPACITY, -1); break;
    case kOpacityUpHotkey: post_to_overlay(overlay::WM_OVERLAY_OPACITY, 1); break;
    case kScaleDownHotkey:
    case kScaleDownPadHotkey: post_to_overlay(overlay::WM_OVERLAY_SCALE, -1); break;
    case kScaleUpHotkey:
    case kScaleUpPadHotkey: post_to_overlay(overlay::WM_OVERLAY_SCALE, 1); break;
    case kStreamerHotkey:
      i18n::say(toggle_streamer_mode().on ? i18n::keys::streamer_mode_on
                                          : i18n::keys::streamer_mode_off);
      break;
    default: break;
  }
}

// Lets the log's last lines reach the console before the program ends, for as long
// as a console that blocks may fairly hold up the exit.
struct LastLinesOnConsole {
  LastLinesOnConsole() = default;
  LastLinesOnConsole(const LastLinesOnConsole&) = delete;
  LastLinesOnConsole& operator=(const LastLinesOnConsole&) = delete;
  ~LastLinesOnConsole() { (void)logging::wait_for_console_log(std::chrono::seconds(1)); }
};

}  // namespace

namespace {

// Everything before the menus: the files of older versions, the console, the log,
// the settings (an unreadable file is put aside first), the language, the sort mode,
// the ids. False when the program cannot go on (no console to read the menus from).
bool prepare_run(monitor::RunContext& run, const monitor::LibraryContexts& library) {
  (void)monitor::enable_backup_privileges();
  prepare_console_font();
  logging::reset_log_file();
  // Before anything reads the settings: a file we cannot read is put aside, so that
  // no write of this run replaces the player's settings.
  const std::optional<std::filesystem::path> kept_settings = config::keep_unreadable_config();
  print_banner();
  i18n::select_language_at_start();
  apply_region_setting(library);
  if (!input_is_console()) {
    // Every menu reads the console; without one each read returns at once, and the
    // menus would redraw and log their prompts without end.
    i18n::say(i18n::keys::input_not_console);
    return false;
  }
  if (config::has_language_setting()) {
    print_credits();
  } else {
    choose_language();
  }
  if (kept_settings) {
    i18n::say_with(i18n::keys::config_unreadable_kept, kept_settings->wstring());
    // The main menu clears the screen next; the player reads this first.
    wait_for_enter();
  }
  // The running state, which the settings row and F5 show and flip.
  apply_stored_streamer_mode();
  overlay::set_colour_scheme(config::colour_scheme(config::read_config_string("colour_scheme")));
  run.sort_mode = startup_sort_mode_setting();
  hand_stored_application_ids_to_library(library);
  return true;
}

// The replays folder is the watched path, or the folder above the active recording.
battle_history::HistoryOptions history_options(const monitor::RunContext& run) {
  battle_history::HistoryOptions o;
  o.database = monitor::history_database_path();
  o.replays_folder = monitor::is_recording_folder_name(files::utf8_name(run.watched_path))
                         ? run.watched_path.parent_path()
                         : run.watched_path;
  o.reader = monitor::library_battle_reader();
  o.date = monitor::local_date_today();
  o.reports = monitor::history_reports();
  o.reports.session_stored = keep_history_page_fresh;
  // The session is this run's: archives written from now on.
  o.session_since_ticks =
      battle_history::file_ticks(std::filesystem::file_time_type::clock::now());
  return o;
}

void register_hotkeys(std::vector<HotkeyRegistration>& hotkeys) {
  hotkeys.reserve(9);
  if (!register_capture_hotkeys(hotkeys)) {
    i18n::say(i18n::keys::failed_register_hotkeys);
  }
  register_overlay_hotkeys(hotkeys);
  // The hint block named F5; say so when the key had to fall back or found none.
  if (const UINT streamer_key = register_streamer_hotkey(hotkeys); streamer_key == 0) {
    i18n::say(i18n::keys::streamer_hotkey_none);
  } else if (streamer_key != VK_F5) {
    i18n::say_with(i18n::keys::streamer_hotkey_moved, function_key_name(streamer_key));
  }
}

// The battle session and the overlay until the run ends, however it ends.
void monitor_battles(monitor::RunContext& run) {
  std::vector<HotkeyRegistration> hotkeys;
  register_hotkeys(hotkeys);
  // The battle history outlives the session, which tells it of each battle; it
  // opens its file and reads the saved battles on its own thread.
  battle_history::HistoryService history_service(history_options(run));
  history_service.start();
  run.history = &history_service;
  // The overlay outlives the session it is lent to, and is stopped after it.
  overlay::OverlayThread overlay_thread;
  const LendOverlay lent(overlay_thread);
  monitor::BattleSession session(run, overlay_thread);
  session.start();

  // The one stop path, whatever ends the run. Both callers are on this thread.
  bool stopped = false;
  auto stop_running = [&](DWORD control_event) {
    if (stopped) return;
    stopped = true;
    logging::log_to_file(L"Stopping: " + std::wstring(end_reason_name(control_event)));
    // The session first: it may still hand the overlay a snapshot.
    session.stop();
    overlay_thread.stop();
    history_service.stop();
    logging::log_to_file(L"Stopped");
  };
  ConsoleControlStop control(stop_running);

  MSG msg{};
  while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
    if (msg.message == WM_HOTKEY) dispatch_hotkey(msg.wParam, session);
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
  stop_running(control.requested_event());
  control.stopped();
}

}  // namespace

int run_program() {
  const LastLinesOnConsole last_lines;
  // Before anything reads the settings or writes the log: older versions kept them
  // beside the program or in a replays folder.
  config::move_legacy_files(paths::legacy_folders({monitor::find_wg_replays_dir(),
                                                    monitor::find_store_replays_dir(),
                                                    monitor::find_lesta_replays_dir()}));
  monitor::RunContext run;
  run.working_folder = paths::app_data_dir();
  // Made from the environment once, before any menu hands them a choice.
  const monitor::LibraryContexts library;
  run.library = &library;
  if (!prepare_run(run, library)) return 1;
  i18n::say(i18n::keys::initializing_tank_databases);
  library.load_tank_data();

  main_menu(run);
  if (run.watched_path.empty()) {
    i18n::say(i18n::keys::critical_replay_path_error);
    i18n::say(i18n::keys::closing_in_10s);
    ::Sleep(10000);
    return 1;
  }
  monitor_battles(run);
  return 0;
}

}  // namespace quillfen::shell
