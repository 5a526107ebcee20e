// The keys of the string table. Callers name a key by one of these constants and
// never build one at run time; localized() turns it into the current language's text.
#pragma once

#include <string_view>

namespace quillfen::i18n::keys {


// Run step, replays folder and start-up
inline constexpr std::wstring_view choose_client = L"choose_client";
// Each constant views a string literal, which lives as long as the program, so a key can be
// stored, or used in a map, without copying its characters. The literal has to match the key of a
// table row: one without a row still compiles, but gives an empty text with info severity.
inline constexpr std::wstring_view client1 = L"client1";
inline constexpr std::wstring_view client2 = L"client2";
inline constexpr std::wstring_view client3 = L"client3";
// A key of its own, not built from client1 at run time. A further client needs both a plain key
// and a _line key to keep the pairs complete.
inline constexpr std::wstring_view client1_line = L"client1_line";
inline constexpr std::wstring_view client2_line = L"client2_line";
inline constexpr std::wstring_view client3_line = L"client3_line";
inline constexpr std::wstring_view enter_123 = L"enter_123";
inline constexpr std::wstring_view invalid_input_try_again = L"invalid_input_try_again";
inline constexpr std::wstring_view search_replays = L"search_replays";
inline constexpr std::wstring_view cannot_auto_find_replays_dir = L"cannot_auto_find_replays_dir";
inline constexpr std::wstring_view enter_replays_path_manually = L"enter_replays_path_manually";
inline constexpr std::wstring_view accepted_path = L"accepted_path";
inline constexpr std::wstring_view folder_not_exists_try_again = L"folder_not_exists_try_again";
// Logged with the folder as its tail. say_with puts the space in between, so the row ends at its
// colon: the Ukrainian text followed by D:\replays gives "Знайдено папку з реплеями: D:\replays".
// The console test expects info severity here.
inline constexpr std::wstring_view found_replays_dir = L"found_replays_dir";
inline constexpr std::wstring_view found_active_recording_folder = L"found_active_recording_folder";
inline constexpr std::wstring_view active_folder_not_found = L"active_folder_not_found";
inline constexpr std::wstring_view normal_if_not_in_battle = L"normal_if_not_in_battle";
inline constexpr std::wstring_view will_monitor = L"will_monitor";
inline constexpr std::wstring_view working_dir = L"working_dir";
inline constexpr std::wstring_view inspector_builtin = L"inspector_builtin";
inline constexpr std::wstring_view hotkeys = L"hotkeys";
inline constexpr std::wstring_view get_players = L"get_players";
inline constexpr std::wstring_view overlay_toggle = L"overlay_toggle";
inline constexpr std::wstring_view opacity = L"opacity";
inline constexpr std::wstring_view scale = L"scale";
inline constexpr std::wstring_view exit = L"exit";
// Has to be an error row in every language. The console test turns attribute 0x17 into 0x1C for
// it: the background, 1, stays and the text colour changes from 7 to C, bright red.
inline constexpr std::wstring_view cannot_find_replays_dir = L"cannot_find_replays_dir";
// Severity belongs to each row, so a line logged after cannot_find_replays_dir does not take over
// its red. A reason that should look like part of the error needs that severity in its own row.
inline constexpr std::wstring_view possible_reasons = L"possible_reasons";
inline constexpr std::wstring_view reason_game_not_installed = L"reason_game_not_installed";
inline constexpr std::wstring_view reason_game_never_launched = L"reason_game_never_launched";
inline constexpr std::wstring_view reason_non_standard_install = L"reason_non_standard_install";
inline constexpr std::wstring_view reason_insufficient_permissions = L"reason_insufficient_permissions";
inline constexpr std::wstring_view critical_replay_path_error = L"critical_replay_path_error";
inline constexpr std::wstring_view closing_in_10s = L"closing_in_10s";
// Also among the rows the console test wants red; lowering its severity in the table fails that
// test.
inline constexpr std::wstring_view failed_register_hotkeys = L"failed_register_hotkeys";
inline constexpr std::wstring_view initializing_tank_databases = L"initializing_tank_databases";
inline constexpr std::wstring_view input_not_console = L"input_not_console";
inline constexpr std::wstring_view already_running = L"already_running";

// Recording capture
inline constexpr std::wstring_view trying_open_file = L"trying_open_file";
inline constexpr std::wstring_view retry_open_file = L"retry_open_file";
// An error row that can carry a tail: with "32" the console shows the text, a space and 32. The
// tail does not affect the severity, which comes from the key alone.
inline constexpr std::wstring_view open_recording_failed = L"open_recording_failed";
inline constexpr std::wstring_view file_opened_for_read = L"file_opened_for_read";
inline constexpr std::wstring_view switched_to_file = L"switched_to_file";
inline constexpr std::wstring_view bytes_read = L"bytes_read";
inline constexpr std::wstring_view magic_number = L"magic_number";
inline constexpr std::wstring_view magic_number_ok = L"magic_number_ok";
// A different key from magic_number_ok, not the same text with another ending, so the two outcomes
// can have different severities.
inline constexpr std::wstring_view invalid_magic = L"invalid_magic";
inline constexpr std::wstring_view insufficient_data_for_magic = L"insufficient_data_for_magic";
inline constexpr std::wstring_view finalize_error = L"finalize_error";
inline constexpr std::wstring_view file_saved = L"file_saved";
inline constexpr std::wstring_view cannot_create_working_folder = L"cannot_create_working_folder";
inline constexpr std::wstring_view cannot_read_recording_status = L"cannot_read_recording_status";

// Fetch flows
inline constexpr std::wstring_view hotkey_capture_pressed = L"hotkey_capture_pressed";
inline constexpr std::wstring_view fetch_already_running = L"fetch_already_running";
inline constexpr std::wstring_view start_players_fetch = L"start_players_fetch";
inline constexpr std::wstring_view using_recording_folder = L"using_recording_folder";
inline constexpr std::wstring_view trying_extract_from = L"trying_extract_from";
inline constexpr std::wstring_view cannot_copy_data = L"cannot_copy_data";
inline constexpr std::wstring_view check_items = L"check_items";
inline constexpr std::wstring_view are_you_in_battle = L"are_you_in_battle";
inline constexpr std::wstring_view file_locked = L"file_locked";
inline constexpr std::wstring_view have_permissions = L"have_permissions";
// The console test requires this row to be an error. auto_export_error is a separate row, so a
// change of wording or severity here does not reach it.
inline constexpr std::wstring_view export_error = L"export_error";
inline constexpr std::wstring_view file_written = L"file_written";
inline constexpr std::wstring_view annotated_author_in = L"annotated_author_in";
// What failure_key falls back to for any cause outside 2 to 6, success included. The texts of the
// specific causes must therefore differ from this one in each language, or the player could not
// tell them apart.
inline constexpr std::wstring_view fetch_failed = L"fetch_failed";
inline constexpr std::wstring_view auto_new_battle = L"auto_new_battle";
inline constexpr std::wstring_view waiting_for_roster = L"waiting_for_roster";
// One of the rows that must come out red in the console test, whatever the language.
inline constexpr std::wstring_view auto_copy_failed = L"auto_copy_failed";
inline constexpr std::wstring_view auto_export_error = L"auto_export_error";
inline constexpr std::wstring_view auto_players_received = L"auto_players_received";

// Application ids and failure causes
inline constexpr std::wstring_view failure_no_application_id = L"failure_no_application_id";
// Returned by failure_key for cause 3. The tests hold the cause texts to 48 characters, to a
// wording of their own in each language, and to error severity.
inline constexpr std::wstring_view failure_application_id_refused = L"failure_application_id_refused";
// Returned for cause 4. The console test names this key as well, so it is checked for its red
// colour in addition to its error severity.
inline constexpr std::wstring_view failure_request_limit = L"failure_request_limit";
// Returned for cause 5, and kept apart from failure_api_error, cause 6.
inline constexpr std::wstring_view failure_api_unreachable = L"failure_api_unreachable";
// Returned for cause 6, the highest that failure_key knows. A further cause needs a case there, a
// constant here, table rows and an entry in failure_status_keys, whose stated size of 6 has to
// grow with it.
inline constexpr std::wstring_view failure_api_error = L"failure_api_error";
// say logs one key per call, so a notice of several lines takes a key for each line. Another line
// means another constant and another row in the table.
inline constexpr std::wstring_view app_id_missing_1 = L"app_id_missing_1";
inline constexpr std::wstring_view app_id_missing_2 = L"app_id_missing_2";
inline constexpr std::wstring_view app_id_missing_3 = L"app_id_missing_3";
inline constexpr std::wstring_view app_id_missing_4 = L"app_id_missing_4";
inline constexpr std::wstring_view app_id_prompt = L"app_id_prompt";
inline constexpr std::wstring_view app_id_checking = L"app_id_checking";
inline constexpr std::wstring_view app_id_accepted = L"app_id_accepted";
// Not one of the keys failure_key returns; its text for a refused id is
// failure_application_id_refused. The length limit and the distinct wording tested there do not
// cover this row, and rewording one leaves the other as it is.
inline constexpr std::wstring_view app_id_refused = L"app_id_refused";
inline constexpr std::wstring_view app_id_network = L"app_id_network";
inline constexpr std::wstring_view app_id_skipped = L"app_id_skipped";
inline constexpr std::wstring_view settings_application_ids = L"settings_application_ids";
inline constexpr std::wstring_view app_id_title = L"app_id_title";
inline constexpr std::wstring_view app_id_not_set = L"app_id_not_set";
inline constexpr std::wstring_view app_id_change = L"app_id_change";
inline constexpr std::wstring_view app_id_remove = L"app_id_remove";
inline constexpr std::wstring_view app_id_env_note = L"app_id_env_note";

// Overlay
inline constexpr std::wstring_view allies_title = L"allies_title";
inline constexpr std::wstring_view enemies_title = L"enemies_title";
inline constexpr std::wstring_view hdr_nick = L"hdr_nick";
inline constexpr std::wstring_view hdr_battles = L"hdr_battles";
// The same figure has separate keys for the overlay's header, the display field and the history
// page (page_win_rate). The header can be shortened without touching the others, but a change of
// term has to be made in all three.
inline constexpr std::wstring_view hdr_win_rate = L"hdr_win_rate";
inline constexpr std::wstring_view hdr_avg_damage = L"hdr_avg_damage";
inline constexpr std::wstring_view hdr_tank = L"hdr_tank";
inline constexpr std::wstring_view averages_label = L"averages_label";
inline constexpr std::wstring_view not_in_battle = L"not_in_battle";
inline constexpr std::wstring_view not_available = L"not_available";
inline constexpr std::wstring_view user_blocked = L"user_blocked";
inline constexpr std::wstring_view overlay_no_players_json = L"overlay_no_players_json";
inline constexpr std::wstring_view overlay_toggled = L"overlay_toggled";

// Menus
inline constexpr std::wstring_view main_menu_title = L"main_menu_title";
inline constexpr std::wstring_view menu_run = L"menu_run";
inline constexpr std::wstring_view menu_settings = L"menu_settings";
inline constexpr std::wstring_view menu_about = L"menu_about";
inline constexpr std::wstring_view menu_exit = L"menu_exit";
inline constexpr std::wstring_view enter_choice_main = L"enter_choice_main";
inline constexpr std::wstring_view enter_choice = L"enter_choice";
// The digits are plain characters of the key; nothing derives a range from them. When a menu gains
// or loses an entry, the key it uses and the wording in each language have to be checked by hand.
inline constexpr std::wstring_view enter_choice_1_5 = L"enter_choice_1_5";
inline constexpr std::wstring_view enter_choice_1_3 = L"enter_choice_1_3";
inline constexpr std::wstring_view press_enter = L"press_enter";
inline constexpr std::wstring_view press_to_select_language = L"press_to_select_language";
inline constexpr std::wstring_view choose_region = L"choose_region";
inline constexpr std::wstring_view region_eu = L"region_eu";
inline constexpr std::wstring_view region_na = L"region_na";
inline constexpr std::wstring_view region_asia = L"region_asia";
inline constexpr std::wstring_view settings_title = L"settings_title";
inline constexpr std::wstring_view settings_change_region = L"settings_change_region";
inline constexpr std::wstring_view settings_change_language = L"settings_change_language";
inline constexpr std::wstring_view settings_change_sort_mode = L"settings_change_sort_mode";
inline constexpr std::wstring_view settings_nick_length = L"settings_nick_length";
inline constexpr std::wstring_view settings_display_fields = L"settings_display_fields";
inline constexpr std::wstring_view settings_back = L"settings_back";
inline constexpr std::wstring_view sort_mode_title = L"sort_mode_title";
inline constexpr std::wstring_view sort_mode_client = L"sort_mode_client";
inline constexpr std::wstring_view sort_mode_lesta = L"sort_mode_lesta";
inline constexpr std::wstring_view sort_mode_winrate = L"sort_mode_winrate";
inline constexpr std::wstring_view sort_mode_avg = L"sort_mode_avg";
inline constexpr std::wstring_view sort_mode_battles = L"sort_mode_battles";
inline constexpr std::wstring_view nick_length_prompt = L"nick_length_prompt";
inline constexpr std::wstring_view display_fields_title = L"display_fields_title";
inline constexpr std::wstring_view display_fields_instructions = L"display_fields_instructions";
inline constexpr std::wstring_view display_field_nickname = L"display_field_nickname";
inline constexpr std::wstring_view display_field_tank = L"display_field_tank";
inline constexpr std::wstring_view display_field_battles = L"display_field_battles";
inline constexpr std::wstring_view display_field_winrate = L"display_field_winrate";
inline constexpr std::wstring_view display_field_avgdamage = L"display_field_avgdamage";
inline constexpr std::wstring_view display_field_smart_mode = L"display_field_smart_mode";
inline constexpr std::wstring_view display_field_averages = L"display_field_averages";
// Whole texts for the two states, each with its own key, so a caller chooses between keys and does
// not put a text together.
inline constexpr std::wstring_view display_field_enabled = L"display_field_enabled";
inline constexpr std::wstring_view display_field_disabled = L"display_field_disabled";
inline constexpr std::wstring_view font_style_title = L"font_style_title";
inline constexpr std::wstring_view font_style_bold = L"font_style_bold";
inline constexpr std::wstring_view font_style_normal = L"font_style_normal";

// About screen and credits
inline constexpr std::wstring_view about_description = L"about_description";
inline constexpr std::wstring_view about_usage_header = L"about_usage_header";
// The numbers are fixed parts of the keys. To insert a line in the middle, either the texts move
// down one key in every language or the code that shows them has to change its order.
inline constexpr std::wstring_view about_usage_1 = L"about_usage_1";
inline constexpr std::wstring_view about_usage_2 = L"about_usage_2";
inline constexpr std::wstring_view about_usage_3 = L"about_usage_3";
inline constexpr std::wstring_view about_usage_4 = L"about_usage_4";
inline constexpr std::wstring_view about_replay_warning = L"about_replay_warning";
inline constexpr std::wstring_view about_hotkeys_header = L"about_hotkeys_header";
inline constexpr std::wstring_view about_hotkey_f1 = L"about_hotkey_f1";
inline constexpr std::wstring_view about_hotkey_f2 = L"about_hotkey_f2";
inline constexpr std::wstring_view about_hotkey_f3f4 = L"about_hotkey_f3f4";
inline constexpr std::wstring_view about_hotkey_scale = L"about_hotkey_scale";
inline constexpr std::wstring_view about_hotkey_exit = L"about_hotkey_exit";
inline constexpr std::wstring_view about_author_info = L"about_author_info";
inline constexpr std::wstring_view author_label = L"author_label";
inline constexpr std::wstring_view contact_label = L"contact_label";

// The age of numbers remembered from an earlier battle: "12 min", "5 h", "3 d"
inline constexpr std::wstring_view age_minutes = L"age_minutes";
// The unit is chosen before the lookup, since localized takes nothing but a key: an age of five
// hours needs this one, an age of three days age_days.
inline constexpr std::wstring_view age_hours = L"age_hours";
inline constexpr std::wstring_view age_days = L"age_days";

// Streamer mode: other players' nicknames hidden in the overlay
inline constexpr std::wstring_view streamer_marker = L"streamer_marker";
inline constexpr std::wstring_view streamer_player = L"streamer_player";
inline constexpr std::wstring_view settings_streamer_mode = L"settings_streamer_mode";
inline constexpr std::wstring_view streamer_hotkey_hint = L"streamer_hotkey_hint";
inline constexpr std::wstring_view streamer_hotkey_moved = L"streamer_hotkey_moved";
inline constexpr std::wstring_view streamer_hotkey_none = L"streamer_hotkey_none";
// On and off are two complete texts, which lets each language phrase either state in its own
// grammar.
inline constexpr std::wstring_view streamer_mode_on = L"streamer_mode_on";
inline constexpr std::wstring_view streamer_mode_off = L"streamer_mode_off";
inline constexpr std::wstring_view about_hotkey_streamer = L"about_hotkey_streamer";
// Statistics in the current tank: the display field and the overlay column's header
inline constexpr std::wstring_view display_field_tank_stats = L"display_field_tank_stats";
inline constexpr std::wstring_view tank_stats_header = L"tank_stats_header";
// The colour-blind colours: the settings row that switches them
inline constexpr std::wstring_view settings_colour_blind = L"settings_colour_blind";
// Settings that could not be read or stored
inline constexpr std::wstring_view config_unreadable_kept = L"config_unreadable_kept";
// Being a row of its own, it can have another severity than streamer_mode_on and
// streamer_mode_off, whose lines tell of the switch itself.
inline constexpr std::wstring_view streamer_mode_not_saved = L"streamer_mode_not_saved";

// The about screen's author line when the contact details are not configured, and
// the notice that tester marks are off
inline constexpr std::wstring_view about_author_plain = L"about_author_plain";
inline constexpr std::wstring_view tester_marks_off = L"tester_marks_off";
// F1 on a battle whose players came with statistics already
inline constexpr std::wstring_view players_fetched_already = L"players_fetched_already";

// The notice above the main menu when a newer version exists
inline constexpr std::wstring_view update_available = L"update_available";
inline constexpr std::wstring_view update_download = L"update_download";

// The battle history: reading the saved battles, a history file put aside, a
// history that cannot be written. In history_reading, "{done}" and "{total}" are
// slots for the counts.
inline constexpr std::wstring_view history_reading = L"history_reading";
// write_history_page reports a damaged file in moved_aside, apart from its result. A notice about
// the copy therefore does not replace the text for the result; both can be due after one call.
inline constexpr std::wstring_view history_broken_kept = L"history_broken_kept";
inline constexpr std::wstring_view history_stopped = L"history_stopped";
// The session: a battle's line when its archive is read, and the session's part of
// it alone, under the allies' averages. The
// counted words come in one and many; Russian and Ukrainian put the word before
// the count, which spares them the plural forms, so both of their rows read alike.
inline constexpr std::wstring_view session_battle_line = L"session_battle_line";
inline constexpr std::wstring_view session_summary = L"session_summary";
// Separate from page_victory, as are the defeat and draw texts: a result inside a session line may
// need another form or case than one standing alone in the page's table.
inline constexpr std::wstring_view session_victory = L"session_victory";
inline constexpr std::wstring_view session_defeat = L"session_defeat";
inline constexpr std::wstring_view session_draw = L"session_draw";
inline constexpr std::wstring_view session_result_unknown = L"session_result_unknown";
inline constexpr std::wstring_view session_damage = L"session_damage";
// The caller picks between one and many by the count, because the table itself knows no plural
// rules. Both keys need a row in each language, even where the two texts are equal.
inline constexpr std::wstring_view session_kills_one = L"session_kills_one";
inline constexpr std::wstring_view session_kills_many = L"session_kills_many";
// Chosen by its own count, independently of the kills: a line can need the one form here and the
// many form there.
inline constexpr std::wstring_view session_battles_one = L"session_battles_one";
inline constexpr std::wstring_view session_battles_many = L"session_battles_many";
// The display fields of the history: the session line and the players met before
inline constexpr std::wstring_view display_field_session = L"display_field_session";
inline constexpr std::wstring_view display_field_met_before = L"display_field_met_before";

// The history page: the main menu's entry, what it says, and the page's own texts.
// The page shows tanks by their number: the library names no tank to the front end.
inline constexpr std::wstring_view menu_history_page = L"menu_history_page";
// This key and the next three match the values of PageFileResult one for one; a new result there
// needs a text here.
inline constexpr std::wstring_view history_page_written = L"history_page_written";
// Covers both a missing history file and one without battles, as PageFileResult::no_battles does.
// No page is written in either case, so the text must not promise one.
inline constexpr std::wstring_view history_page_no_battles = L"history_page_no_battles";
// The translated part of the message; SQLite's own message travels separately in
// PageFileOutcome::detail and is not part of the table.
inline constexpr std::wstring_view history_page_unreadable = L"history_page_unreadable";
// Concerns the page's file, while history_page_unreadable concerns the history it is made from:
// the reading comes first, then the writing.
inline constexpr std::wstring_view history_page_not_written = L"history_page_not_written";
// Has no counterpart in PageFileResult, because opening the browser is a later step outside
// write_history_page. The page can be complete on disk when this text applies.
inline constexpr std::wstring_view history_page_not_opened = L"history_page_not_opened";
// The page's texts are ordinary table rows with a severity, although they are meant for HTML. The
// console test logs every row in all three languages, so these too must come through the log
// unchanged.
inline constexpr std::wstring_view page_title = L"page_title";
inline constexpr std::wstring_view page_written_at = L"page_written_at";
inline constexpr std::wstring_view page_summary = L"page_summary";
inline constexpr std::wstring_view page_session = L"page_session";
inline constexpr std::wstring_view page_last_30_days = L"page_last_30_days";
inline constexpr std::wstring_view page_all_battles = L"page_all_battles";
inline constexpr std::wstring_view page_battles = L"page_battles";
inline constexpr std::wstring_view page_wins = L"page_wins";
inline constexpr std::wstring_view page_win_rate = L"page_win_rate";
inline constexpr std::wstring_view page_average_damage = L"page_average_damage";
// A text used as a chart's title has to be escaped first: append_bar_chart copies the title
// straight into the aria-label attribute, where a quote would end it early.
inline constexpr std::wstring_view page_win_rate_chart = L"page_win_rate_chart";
// The same holds for this title. A damage scale has no fixed top like the 100 of a percentage,
// which is the case round_top serves.
inline constexpr std::wstring_view page_damage_chart = L"page_damage_chart";
inline constexpr std::wstring_view page_by_tank = L"page_by_tank";
inline constexpr std::wstring_view page_by_map = L"page_by_map";
inline constexpr std::wstring_view page_last_battles = L"page_last_battles";
inline constexpr std::wstring_view page_date = L"page_date";
inline constexpr std::wstring_view page_map = L"page_map";
inline constexpr std::wstring_view page_tank = L"page_tank";
inline constexpr std::wstring_view page_result = L"page_result";
inline constexpr std::wstring_view page_damage = L"page_damage";
inline constexpr std::wstring_view page_kills = L"page_kills";
// Must make sense without a sentence around it, unlike session_victory, which is part of a longer
// line.
inline constexpr std::wstring_view page_victory = L"page_victory";
inline constexpr std::wstring_view page_defeat = L"page_defeat";
inline constexpr std::wstring_view page_draw = L"page_draw";
// A separate text from page_draw: a battle whose result is not known must not read as one that
// nobody won.
inline constexpr std::wstring_view page_no_result = L"page_no_result";
inline constexpr std::wstring_view page_unknown = L"page_unknown";
// No page is written for a history without battles, so this text cannot stand for an empty
// history; on a written page it can only concern a part that has nothing to list.
inline constexpr std::wstring_view page_none_yet = L"page_none_yet";
inline constexpr std::wstring_view page_tanks_by_number = L"page_tanks_by_number";

}  // namespace quillfen::i18n::keys
