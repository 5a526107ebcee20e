// The overlay thread: starting, stopping and reaching it. One object owns it:
// run_program's, lent to the battle session, which starts it and hands it
// snapshots, while the main thread posts the settings hotkeys and menus to it and
// stops it last. Every member is safe to call from any thread; nothing here waits
// on anything but the overlay thread itself.
#pragma once

#include <windows.h>

#include <memory>
#include <mutex>

#include "app/overlay/overlay_feed.h"
#include "app/overlay/overlay_start_params.h"
#include "common/owners.h"

namespace quillfen::overlay {

class OverlayThread {
 public:
  OverlayThread() = default;
  ~OverlayThread();  // stop()
  OverlayThread(const OverlayThread&) = delete;
  OverlayThread& operator=(const OverlayThread&) = delete;

  // Ends the running thread, if any (see stop), and starts a new one on `params`.
  // Returns once the new thread has a message queue, so that whatever is posted
  // next reaches it. False when the thread could not be created.
  bool restart(const OverlayStartParams& params);

  // Starts a thread on `params` in standby (hidden windows, icons and fonts ready)
  // unless one runs already; true when one runs now. Until a snapshot shows its
  // windows, a standby overlay counts as not running for post and running, so that
  // the keys behave as with no overlay at all.
  bool prepare(OverlayStartParams params);

  // Posts WM_QUIT and joins the thread. A thread that has not ended after 5 s is
  // terminated, as a last resort that the log notes.
  void stop();

  // Hands `snapshot` to the running overlay, which also shows its windows again when
  // `show_windows` (a new battle's players); false (nothing sent) while no thread
  // runs. A standby overlay takes every snapshot, and with `show_windows` leaves
  // standby and answers true; without, it answers false.
  bool show_snapshot(OverlaySnapshot snapshot, bool show_windows);

  // Posts a thread message to the overlay; false (and nothing sent) while no
  // overlay runs.
  bool post(UINT message, WPARAM wparam);

  bool running();

  // The handle of the running thread for a look at its times (tools); null when
  // none runs. Valid until the next restart or stop.
  HANDLE thread_handle();

 private:
  void end_current_thread();  // with the lifecycle lock held
  bool start_thread(const OverlayStartParams& params);  // the same, after end_current_thread
  bool shown_and_running() const;  // with the fields lock held

  // Serializes starts and stops: the session and the main thread may both stop.
  std::mutex lifecycle_;
  // Guards the fields below for readers outside the lifecycle lock; held only for
  // a copy, never across a wait.
  std::mutex fields_;
  UniqueHandle thread_;
  DWORD thread_id_ = 0;
  std::shared_ptr<OverlayFeed> feed_;
  bool standby_ = false;  // started ahead of the battle; no snapshot showed it yet
};

}  // namespace quillfen::overlay
