/*
 * Draws the main menu in a loop and hands each choice to the screen that serves it, passing the
 * one RunContext on to settings and the Run step. The loop ends either by returning, once
 * run_setup has reported success, or by ending the process from the Exit item. After any other
 * choice the screen is cleared and the menu drawn again.
 */
#include <windows.h>

#include "app/i18n/keyed_lines.h"
#include "app/i18n/keys.h"
#include "app/i18n/localization.h"
#include "app/shell/console.h"
#include "app/shell/console_format.h"
#include "app/shell/menus_win.h"
#include "app/update/update_check.h"
#include "app/update/update_notice.h"

namespace quillfen::shell {

namespace {

using i18n::localized;
namespace keys = i18n::keys;

// The one update check of the run, made the first time the menu is shown.
const update::UpdateInfo& update_result() {
  // Being a function-local static, the check runs inside the first call, before the menu is drawn,
  // and later calls return the stored result.
  static const update::UpdateInfo result = update::check_for_update();
  return result;
}

}  // namespace

void main_menu(monitor::RunContext& run) {
  const update::UpdateInfo& update = update_result();
  for (;;) {
    clear_console();
    print_banner();
    print_credits();
    update::show_update_notice(update);
    print_line(localized(keys::main_menu_title));
    print_menu_option(L"[1]", localized(keys::menu_run));
    print_menu_option(L"[2]", localized(keys::menu_settings));
    print_menu_option(L"[3]", localized(keys::menu_history_page));
    print_menu_option(L"[4]", localized(keys::menu_about));
    print_menu_option(L"[5]", localized(keys::menu_exit));
    print_line(localized(keys::enter_choice_main));
    switch (exact_choice(read_console_line(), 5)) {
      case 1:
        clear_console();
        print_banner();
        print_credits();
        if (run_setup(run)) return;
        i18n::say(keys::critical_replay_path_error);
        // The next turn of the loop clears the screen, so the message is held until Enter.
        wait_for_enter();
        break;
      case 2:
        settings_menu(run);
        break;
      case 3:
        show_history_page();
        break;
      case 4:
        show_about(*run.library);
        break;
      case 5:
        // Nothing runs yet but this thread: no clean-up is due.
        ::ExitProcess(0);
      default:
        break;
    }
  }
}

}  // namespace quillfen::shell
