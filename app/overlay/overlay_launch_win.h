// Starting, restarting and reaching the overlay thread from the rest of the
// program. At most one overlay thread exists at a time. Safe to call from the main
// thread and the worker thread.
#pragma once

#include <windows.h>

#include <atomic>
#include <memory>
#include <string>

#include "app/overlay/overlay_shared.h"
#include "app/overlay/overlay_start_params.h"

namespace quillfen::overlay {

// Ends the running overlay thread, if any (WM_QUIT and 5 s; then WM_CLOSE to its
// windows and 2 s; then termination, which also stops its poller), and starts a
// new one on a heap copy of `params`. Returns the new thread's handle (owned here;
// valid until the next restart), or null when the thread could not be created.
HANDLE restart_overlay(const OverlayStartParams& params);

// Starts the overlay on a players file with the settings of config.json
// (sort_mode, max_nick_chars).
void launch_overlay(const std::wstring& players_file, const std::wstring& watch_path,
                    bool client_is_lesta);

// The overlay hotkey: toggles a running overlay's visibility, or starts one on the
// last fetched (or newest) players file of the working folder.
void toggle_overlay(const std::wstring& working_folder, const std::wstring& watch_path);

// Thread entry; `params` is a heap record made by restart_overlay.
DWORD WINAPI overlay_thread_main(LPVOID params);

// Ends the running overlay thread like restart_overlay does, starting none.
void stop_overlay();

// Posts a thread message to the overlay; false (and nothing sent) while no overlay
// thread runs.
bool post_overlay_message(UINT message, WPARAM wparam);

// Process-wide overlay state.
bool overlay_thread_running();
DWORD overlay_thread_id();
std::atomic<int>& overlay_busy();
void set_last_players_file(const std::wstring& path);
void set_overlay_client_is_lesta(bool lesta);
// The running overlay's shared state, for diagnostics and tests; null when none.
std::shared_ptr<OverlayShared> current_overlay_shared();

}  // namespace quillfen::overlay
