// The one overlay thread of the process: starting, stopping and reaching it. The
// battle session starts it and hands it snapshots; the main thread posts the
// settings hotkeys and menus to it. Safe to call from any thread; nothing here
// waits on anything but the overlay thread itself.
#pragma once

#include <windows.h>

#include "app/overlay/overlay_start_params.h"

namespace quillfen::overlay {

// Ends the running overlay thread, if any (see stop_overlay), and starts a new one
// on `params`. Returns once the new thread has a message queue, so that whatever is
// posted next reaches it. False when the thread could not be created.
bool restart_overlay(const OverlayStartParams& params);

// Starts an overlay thread on `params` in standby (hidden windows, icons and fonts
// ready) unless one runs already; true when one runs now. Until a snapshot shows its
// windows, a standby overlay counts as not running for post_overlay_message and
// overlay_thread_running, so that the keys behave as with no overlay at all.
bool prepare_overlay(OverlayStartParams params);

// Posts WM_QUIT and joins the thread. A thread that has not ended after 5 s is
// terminated, as a last resort that the log notes.
void stop_overlay();

// Hands `snapshot` to the running overlay, which also shows its windows again when
// `show_windows` (a new battle's players); false (nothing sent) while no overlay
// thread runs. A standby overlay takes every snapshot, and with `show_windows`
// leaves standby and answers true; without, it answers false.
bool show_snapshot(OverlaySnapshot snapshot, bool show_windows);

// Posts a thread message to the overlay; false (and nothing sent) while no overlay
// thread runs.
bool post_overlay_message(UINT message, WPARAM wparam);

bool overlay_thread_running();

// The handle of the running overlay thread for a look at its times (tools); null
// when none runs. Valid until the next restart or stop.
HANDLE overlay_thread_handle();

}  // namespace quillfen::overlay
