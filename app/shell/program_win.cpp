#include "app/shell/program_win.h"

#include <windows.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/config/config_members.h"
#include "app/config/config_store.h"
#include "app/config/log.h"
#include "app/config/paths.h"
#include "app/i18n/keys.h"
#include "app/i18n/localization.h"
#include "app/monitor/fetch_flows_win.h"
#include "app/monitor/recording_capture_win.h"
#include "app/monitor/run_context.h"
#include "app/overlay/overlay_launch_win.h"
#include "app/overlay/overlay_messages.h"
#include "app/shell/console.h"
#include "app/shell/hotkeys_win.h"
#include "app/shell/menus_win.h"
#include "app/shell/overlay_posts_win.h"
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

// The worker thread runs until the process ends; its handle stays open with it.
UniqueHandle start_worker(const monitor::RunContext& run) {
  auto block = std::make_unique<monitor::RunContext>(run);
  UniqueHandle thread(::CreateThread(nullptr, 0, monitor::auto_fetch_worker, block.get(), 0, nullptr));
  if (thread) block.release();  // the thread owns and frees it now
  return thread;
}

void dispatch_hotkey(WPARAM id, const monitor::RunContext& capture_run,
                     const std::filesystem::path& working_folder,
                     const std::filesystem::path& watched_path) {
  switch (static_cast<int>(id)) {
    case kCaptureHotkey: monitor::manual_fetch(capture_run); break;
    case kOverlayHotkey: overlay::toggle_overlay(working_folder.wstring(), watched_path.wstring()); break;
    case kOpacityDownHotkey: post_to_overlay(overlay::WM_OVERLAY_OPACITY, -1); break;
    case kOpacityUpHotkey: post_to_overlay(overlay::WM_OVERLAY_OPACITY, 1); break;
    case kScaleDownHotkey:
    case kScaleDownPadHotkey: post_to_overlay(overlay::WM_OVERLAY_SCALE, -1); break;
    case kScaleUpHotkey:
    case kScaleUpPadHotkey: post_to_overlay(overlay::WM_OVERLAY_SCALE, 1); break;
    default: break;
  }
}

}  // namespace

int run_program() {
  monitor::RunContext run;
  run.working_folder = config::app_data_dir();
  (void)monitor::enable_backup_privileges();
  prepare_console_font();
  config::reset_log_file();
  print_banner();
  i18n::select_language_at_start();
  apply_region_setting();
  if (config::has_language_setting()) {
    print_credits();
  } else {
    choose_language();
  }
  run.sort_mode = startup_sort_mode_setting();
  hand_stored_application_ids_to_library();
  config::log_message(L"Initializing tank databases...");
  tank_db_init_all();

  main_menu(run);
  if (run.watched_path.empty()) {
    config::log_message(i18n::localized(i18n::keys::critical_replay_path_error));
    config::log_message(i18n::localized(i18n::keys::closing_in_10s));
    ::Sleep(10000);
    return 1;
  }

  std::vector<HotkeyRegistration> hotkeys;
  hotkeys.reserve(8);
  if (!register_capture_hotkeys(hotkeys)) {
    config::log_message(i18n::localized(i18n::keys::failed_register_hotkeys));
  }
  const monitor::RunContext capture_run = run;
  const std::filesystem::path working_folder = run.working_folder;
  const std::filesystem::path watched_path = run.watched_path;
  register_overlay_hotkeys(hotkeys);
  static UniqueHandle worker;  // lives as long as the process
  if (!worker) worker = start_worker(run);

  MSG msg{};
  while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
    if (msg.message == WM_HOTKEY) dispatch_hotkey(msg.wParam, capture_run, working_folder, watched_path);
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
  return 0;
}

}  // namespace quillfen::shell
