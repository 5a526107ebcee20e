// The console screens of the shell: main menu, settings and its six screens, about
// screen and the Run step. All run on the main thread before monitoring starts;
// every change is written to config.json at once and, where an overlay is already
// running, posted to it.
#pragma once

#include "app/monitor/run_context.h"

namespace quillfen::shell {

// Main menu: returns once the Run step has settled what to watch; its Exit item ends
// the process. Checks for a newer version the first time it is shown.
void main_menu(monitor::RunContext& run);

// Settings menu; returns on its Back item. The sort-mode screen updates run.sort_mode.
void settings_menu(monitor::RunContext& run);

// Region menu: stores wg_region and hands it to the Wargaming context
// (quillfen_set_region).
void choose_region(const monitor::LibraryContexts& library);

// Language menu: stores lang and reloads the string table.
void choose_language();

// Passes a stored, valid wg_region ("eu", "na", "asia") to the library.
void apply_region_setting(const monitor::LibraryContexts& library);

void edit_display_fields();
void choose_font_style();

// Writes history.html into the data folder and opens it in the browser; says what
// went wrong otherwise. Returns after Enter.
void show_history_page();

// About screen; returns after Enter.
void show_about(const monitor::LibraryContexts& library);

// The Run step: client type, replays folder (searched, else asked for), active
// recording folder and working folder. Fills run; returns true once a folder is set.
bool run_setup(monitor::RunContext& run);

// Hands the application ids stored in config.json to the library (start-up).
void hand_stored_application_ids_to_library(const monitor::LibraryContexts& library);
// On Run: when no id is configured for the publisher, explains where to get one
// and asks until the API accepts a typed id (stored) or the player skips.
void ensure_application_id(const monitor::LibraryContexts& library,
                           const config::PublisherRow& publisher);
// Settings screen: both publishers' ids masked, change or remove them.
void application_ids_screen(const monitor::LibraryContexts& library);

// "Press Enter to continue..." and one line of input, whose text is ignored.
void wait_for_enter();

}  // namespace quillfen::shell
