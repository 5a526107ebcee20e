#include "app/config/log.h"
#include "app/i18n/keys.h"
#include "app/i18n/localization.h"
#include "app/shell/console.h"
#include "app/shell/console_format.h"
#include "app/shell/credits_settings.h"
#include "app/shell/menus_win.h"

namespace quillfen::shell {

void show_about() {
  using i18n::localized;
  namespace keys = i18n::keys;
  clear_console();
  print_banner();
  print_credits();
  const auto show = [](std::wstring_view text) { config::log_message(text); };
  show(localized(keys::about_description));
  show(L"");
  show(localized(keys::about_usage_header));
  show(localized(keys::about_usage_1));
  show(localized(keys::about_usage_2));
  show(localized(keys::about_usage_3));
  const std::wstring& warning = localized(keys::about_replay_warning);
  if (!warning.empty()) {
    // Straight to the console in yellow: it is advice, not a status line for the log.
    write_console_colored(warning, kYellow);
    write_console(L"\r\n");
  }
  show(L"");
  show(localized(keys::about_hotkeys_header));
  show(localized(keys::about_hotkey_f1));
  show(localized(keys::about_hotkey_f2));
  show(localized(keys::about_hotkey_f3f4));
  show(localized(keys::about_hotkey_scale));
  show(localized(keys::about_hotkey_streamer));
  show(localized(keys::about_hotkey_exit));
  show(L"");
  for (const std::wstring& line : author_info_lines()) show(line);
  if (!tester_marks_available()) show(localized(keys::tester_marks_off));
  show(L"");
  wait_for_enter();
}

void wait_for_enter() {
  config::log_message(i18n::localized(i18n::keys::press_enter));
  (void)read_console_line();
}

}  // namespace quillfen::shell
