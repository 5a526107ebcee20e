// The two ways a battle's recording becomes a players file on screen: the manual
// fetch of the capture hotkey (main thread) and the automatic fetch of the worker
// thread, which polls the watched path and fetches each new battle, once a manual
// fetch with statistics has armed it.
//
// The two flows never overlap: each holds the fetch lock from its capture to its
// overlay start. Without it, one flow's clean-up of the working folder would delete
// the other's captured copy before its export, and two overlay starts could cross
// so that the older players file ends up on screen.
#pragma once

#include <windows.h>

#include <filesystem>

#include "app/monitor/run_context.h"

namespace quillfen::monitor {

// Capture hotkey: capture, export, check for statistics, mark the author, clean up
// the working folder and restart the overlay on the new players file (or on the
// "Failed to fetch players" status). Blocks until done.
void manual_fetch(const RunContext& run);

// Thread entry of the worker. `start_block` is a heap RunContext that the thread
// takes over (and frees) at once. Polls every 300 ms; never returns.
DWORD WINAPI auto_fetch_worker(LPVOID start_block);

// Marks the recording's author (named in the recording folder's name) in the players
// file, replacing the file atomically. Does nothing when someone is marked already,
// the name carries no nickname, or no player matches.
void annotate_author(const std::filesystem::path& players_file,
                     const std::filesystem::path& recording_path);

// Whether a manual fetch has armed the automatic flow (never disarmed).
bool auto_fetch_armed();

}  // namespace quillfen::monitor
