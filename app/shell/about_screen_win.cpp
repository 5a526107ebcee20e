#include "app/i18n/keys.h"
#include "app/i18n/localization.h"
#include "app/shell/console.h"
#include "app/shell/console_format.h"
#include "app/shell/credits_settings.h"
#include "app/monitor/library_contexts.h"
#include "app/shell/menus_win.h"

namespace quillfen::shell {

void show_about(const monitor::LibraryContexts& library) {
  using i18n::localized;
  namespace keys = i18n::keys;
  clear_console();
  print_banner();
  print_credits();
  const auto show = [](std::wstring_view text) { print_line(text); };
  show(localized(keys::about_description));
  show(L"");
  show(localized(keys::about_usage_header));
  show(localized(keys::about_usage_1));
  show(localized(keys::about_usage_2));
  show(localized(keys::about_usage_3));
  const std::wstring& warning = localized(keys::about_replay_warning);
  if (!warning.empty()) {
    // In yellow: it is advice that the player must not miss.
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
  if (!library.tester_marks_available()) show(localized(keys::tester_marks_off));
  show(L"");
  wait_for_enter();
}

// Reads a whole line and drops it, so anything typed before Enter has no effect.
void wait_for_enter() {
  print_line(i18n::localized(i18n::keys::press_enter));
  (void)read_console_line();
}

}  // namespace quillfen::shell
