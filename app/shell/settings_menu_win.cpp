/*
 * Runs the console settings screens. settings_menu is the hub: it draws the rows, reads one line,
 * hands control to a screen or a toggle, and draws again from the current state when that returns.
 * A screen turns the typed number into a value, writes it through the config or language code, and
 * passes it on to the overlay by a posted message or to the library by a call. The screens rely on
 * exact_choice giving 0 for a line that is not an offered number. apply_region_setting stands
 * apart: it asks nothing and hands stored regions to the library.
 */
#include <windows.h>

#include <string>

#include "app/config/config_members.h"
#include "app/config/config_store.h"
#include "app/config/publishers.h"
#include "app/i18n/keys.h"
#include "app/i18n/localization.h"
#include "app/overlay/colour_scheme_state.h"
#include "app/overlay/overlay_messages.h"
#include "app/overlay/streamer_state.h"
#include "app/shell/console.h"
#include "app/shell/console_format.h"
#include "app/shell/menus_win.h"
#include "app/shell/overlay_posts_win.h"
#include "app/shell/streamer_switch_win.h"
#include "common/utf16.h"
#include "app/monitor/library_contexts.h"
#include "library/include/quillfen/library.h"

namespace quillfen::shell {

namespace {

using i18n::localized;
namespace keys = i18n::keys;

void redraw_header() {
  clear_console();
  print_banner();
  print_credits();
}

// Indexed by the typed number minus one, so the order must match the rows choose_region prints:
// typing 3 picks kRegions[2], "asia".
constexpr const char* kRegions[] = {"eu", "na", "asia"};

// Reads lines until one is exactly 1, 2 or 3, showing the prompt before each.
int read_one_of_three() {
  for (;;) {
    print_line(localized(keys::enter_123));
    // A result of 0 falls through to the next prompt, so callers get 1, 2 or 3 and may subtract
    // one to form an index without checking.
    if (const int choice = exact_choice(read_console_line(), 3)) return choice;
  }
}

// Takes a single line: anything but 1 to 5 returns with the mode unchanged. A valid number goes to
// the run, to the config store and to the overlay, so all three are given the same mode.
void sort_mode_screen(monitor::RunContext& run) {
  redraw_header();
  print_line(localized(keys::sort_mode_title));
  // Position is the mode number minus one, and that number is what gets stored and posted.
  // Reordering the texts would give a stored 3 a different label.
  const std::wstring_view texts[] = {keys::sort_mode_client, keys::sort_mode_lesta,
                                     keys::sort_mode_winrate, keys::sort_mode_avg,
                                     keys::sort_mode_battles};
  for (int mode = 1; mode <= 5; ++mode) {
    print_sort_option(mode, localized(texts[mode - 1]), run.sort_mode);
  }
  print_line(localized(keys::enter_choice_1_5));
  const int mode = exact_choice(read_console_line(), 5);
  if (mode == 0) return;
  run.sort_mode = mode;
  config::write_config_string("sort_mode", std::to_string(mode));
  post_to_overlay(overlay::WM_OVERLAY_SORT_MODE, mode);
}

// Input that does not parse leaves the setting alone. A parsed number is passed through
// limit_nick_chars, and that result, not the typed number, is both stored and posted, so the two
// cannot differ.
void nick_length_screen() {
  redraw_header();
  print_line(localized(keys::nick_length_prompt));
  const std::optional<int> typed = config::parse_config_int(
      unicode::utf16_to_utf8(std::wstring_view(read_console_line()), unicode::LoneSurrogates::replace));
  if (!typed) return;
  const int length = config::limit_nick_chars(*typed);
  config::write_config_string("max_nick_chars", std::to_string(length));
  post_to_overlay(overlay::WM_OVERLAY_NICK_LENGTH, length);
}

// The running scheme flips even when config.json cannot be written, as streamer
// mode does: what the row shows is what the overlay draws.
void toggle_colour_scheme() {
  const config::ColourScheme next = overlay::current_colour_scheme() == config::ColourScheme::standard
                                        ? config::ColourScheme::colour_blind
                                        : config::ColourScheme::standard;
  overlay::set_colour_scheme(next);
  post_to_overlay(overlay::WM_OVERLAY_COLOUR_SCHEME, static_cast<int>(next));
  config::write_config_string("colour_scheme", config::colour_scheme_text(next));
}

config::DisplayFields stored_display_fields() {
  return config::read_display_fields(config::read_config_string("display_fields"));
}

}  // namespace

// Works from the stored settings without prompting. A publisher with no region member is passed
// over, and where valid_region yields nothing the library is not called, so its region stays as it
// was.
void apply_region_setting(const monitor::LibraryContexts& library) {
  for (const config::PublisherRow* publisher : config::kPublisherRows) {
    if (publisher->region_member.empty()) continue;
    if (const std::optional<std::string> region = config::valid_region(
            config::read_config_string(std::string(publisher->region_member)))) {
      quillfen_set_region(library.of(*publisher), region->c_str());
    }
  }
}

// Offers no way back: read_one_of_three returns only for a listed number, so this always ends with
// a region stored and handed to the library.
void choose_region(const monitor::LibraryContexts& library) {
  print_line(localized(keys::choose_region));
  print_menu_option(L"[1]", localized(keys::region_eu));
  print_menu_option(L"[2]", localized(keys::region_na));
  print_menu_option(L"[3]", localized(keys::region_asia));
  const char* region = kRegions[read_one_of_three() - 1];
  // Only the one publisher with regions asks for one.
  const config::PublisherRow& publisher = config::kWargaming;
  config::write_config_string(std::string(publisher.region_member), region);
  quillfen_set_region(library.of(publisher), region);
  redraw_header();
}

void choose_language() {
  redraw_header();
  write_console(localized(keys::press_to_select_language));
  write_console(L"\r\n");
  print_menu_option(L"[1]", L" English");
  print_menu_option(L"[2]", L" Русский");
  print_menu_option(L"[3]", L" Українська");
  write_console(L"\r\n");
  // Rows count from 1 and languages from 0: typing 2 passes 1. The rows above must stay in the
  // order of the language numbers.
  i18n::set_language(read_one_of_three() - 1);
  redraw_header();
}

void edit_display_fields() {
  for (;;) {
    redraw_header();
    print_line(localized(keys::display_fields_title));
    // Read again on every pass, because a flip changes only this pass's local copy; the next
    // redraw depends on what the config store returns.
    config::DisplayFields fields = stored_display_fields();
    const bool smart = fields.smart;
    // With smart display on, these two rows are left out but the others keep their numbers, so a
    // typed number means the same field in both modes.
    if (!smart) {
      print_toggle_row(1, localized(keys::display_field_nickname), fields.nick);
      print_toggle_row(2, localized(keys::display_field_tank), fields.tank);
    }
    print_toggle_row(3, localized(keys::display_field_battles), fields.battles);
    print_toggle_row(4, localized(keys::display_field_winrate), fields.win_rate);
    print_toggle_row(5, localized(keys::display_field_avgdamage), fields.avg_damage);
    print_toggle_row(6, localized(keys::display_field_smart_mode), smart);
    print_toggle_row(7, localized(keys::display_field_averages), fields.averages);
    print_toggle_row(8, localized(keys::display_field_tank_stats), fields.tank_stats);
    print_toggle_row(9, localized(keys::display_field_session), fields.session_line);
    print_toggle_row(10, localized(keys::display_field_met_before), fields.met_before);
    print_menu_option(11, localized(keys::settings_back));
    print_line(localized(keys::display_fields_instructions));

    const int choice = exact_choice(read_console_line(), 11);
    if (choice == 11) return;
    // Inputs 1 and 2 do nothing while smart display chooses nickname and tank.
    const bool toggles = choice >= 3 || (choice >= 1 && !smart);
    if (toggles) {
      // In the stored order: nick, tank, battles, win rate, damage, smart, averages,
      // tank statistics, session line, met before.
      bool* const order[] = {&fields.nick,       &fields.tank,       &fields.battles,
                             &fields.win_rate,   &fields.avg_damage, &fields.smart,
                             &fields.averages,   &fields.tank_stats, &fields.session_line,
                             &fields.met_before};
      // Here choice lies in 1 to 10, since 11 has returned and 0 does not toggle, so the index
      // stays inside the array: 4 reaches order[3], the win rate. The reference writes into
      // fields, which the stored text and the posted bits below are made from.
      bool& field = *order[choice - 1];
      field = !field;
      config::write_config_string("display_fields", config::display_fields_text(fields));
      if (choice == 6) post_to_overlay(overlay::WM_OVERLAY_SMART_MODE, fields.smart);
    }
    // Outside the toggle branch, so a line that flipped nothing still sends the overlay the fields
    // read in this pass.
    post_to_overlay(overlay::WM_OVERLAY_DISPLAY_FIELDS,
                    static_cast<int>(config::display_fields_bits(fields)));
    post_to_overlay(overlay::WM_OVERLAY_SMART_MODE, fields.smart);
  }
}

// Expects a cleared console: unlike the screens that call redraw_header, it prints the banner and
// credits without clearing first.
void choose_font_style() {
  print_banner();
  print_credits();
  // Read once, before the loop. A wrong line repeats only the prompt and either change leaves the
  // screen, so the printed marks are never out of date.
  const bool bold = config::bold_font(config::read_config_string("font_style"));
  print_line(localized(keys::font_style_title));
  print_toggle_row(1, localized(keys::font_style_bold), bold);
  print_toggle_row(2, localized(keys::font_style_normal), !bold);
  print_menu_option(3, localized(keys::settings_back));
  for (;;) {
    print_line(localized(keys::enter_choice_1_3));
    switch (exact_choice(read_console_line(), 3)) {
      case 1:
        config::write_config_string("font_style", "bold");
        post_to_overlay(overlay::WM_OVERLAY_FONT_STYLE, 1);
        return;
      case 2:
        config::write_config_string("font_style", "normal");
        post_to_overlay(overlay::WM_OVERLAY_FONT_STYLE, 0);
        return;
      case 3:
        return;
      default:
        break;
    }
  }
}

void settings_menu(monitor::RunContext& run) {
  for (;;) {
    redraw_header();
    print_line(localized(keys::settings_title));
    // Entry i is printed as row i + 1 and must match that case in the switch. Another entry here
    // would also move the loop bound, rows 8 to 10 and the limit given to exact_choice.
    const std::wstring_view rows[] = {
        keys::settings_change_region, keys::settings_change_language,
        keys::settings_change_sort_mode, keys::settings_nick_length,
        keys::settings_display_fields, keys::font_style_title, keys::settings_application_ids};
    for (int i = 0; i < 7; ++i) print_menu_option(i + 1, localized(rows[i]));
    // This row and the next show the running state rather than the stored text, so they follow a
    // toggle even if saving it failed.
    print_toggle_row(8, localized(keys::settings_streamer_mode), overlay::streamer_mode_on());
    print_toggle_row(9, localized(keys::settings_colour_blind),
                     overlay::current_colour_scheme() == config::ColourScheme::colour_blind);
    print_menu_option(10, localized(keys::settings_back));
    print_line(localized(keys::enter_choice));
    switch (exact_choice(read_console_line(), 10)) {
      case 1:
        clear_console();
        choose_region(*run.library);
        break;
      case 2:
        clear_console();
        choose_language();
        break;
      case 3:
        sort_mode_screen(run);
        break;
      case 4:
        nick_length_screen();
        break;
      case 5:
        clear_console();
        edit_display_fields();
        break;
      case 6:
        clear_console();
        choose_font_style();
        break;
      case 7:
        application_ids_screen(*run.library);
        break;
      case 8:
        (void)toggle_streamer_mode();  // the row shows the new state when redrawn
        break;
      case 9:
        toggle_colour_scheme();
        break;
      case 10:
        return;
      default:
        break;
    }
  }
}

}  // namespace quillfen::shell
