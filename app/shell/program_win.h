// The whole program run on the main thread: start-up, menus, then monitoring.
#pragma once

namespace quillfen::shell {

// Prepares console, log, language and region, loads the tank lists, runs the main
// menu and, once the Run step has settled what to watch, registers the hotkeys,
// starts the battle session and serves hotkeys until the message loop ends; then
// stops the session and the overlay. Returns the process exit code.
int run_program();

}  // namespace quillfen::shell
