/*
 * Takes a battle's recording from a captured copy to a running overlay: the copy is exported to a
 * players file, the recording's author is marked in it, the working folder is cleared and the
 * overlay is launched on the result. Two flows share these steps: a manual one run on request, and
 * a worker thread that polls for new battles and stays passive until a manual fetch has succeeded.
 * Both hold g_fetch_mutex from a successful capture to the overlay start, so their exports and
 * launches never overlap. The armed flag is how the manual flow switches the automatic one on.
 */
#include "app/monitor/fetch_flows_win.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>

#include "app/config/file_io.h"
#include "app/config/log.h"
#include "app/config/paths.h"
#include "app/i18n/failure_texts.h"
#include "app/i18n/keys.h"
#include "app/i18n/localization.h"
#include "app/monitor/battle_detector.h"
#include "app/monitor/players_annotation.h"
#include "app/monitor/recording_author.h"
#include "app/monitor/recording_capture_win.h"
#include "app/monitor/recording_folders.h"
#include "app/overlay/overlay_launch_win.h"
#include "library/include/quillfen/library.h"

namespace quillfen::monitor {

namespace fs = std::filesystem;

namespace {

constexpr DWORD kPollIntervalMs = 300;
// With the 700 ms pause after each failed attempt, 20 attempts spend 20 x 700 ms = 14 s in pauses,
// plus the time the copies take.
constexpr int kAutoCaptureAttempts = 20;
constexpr DWORD kAutoCaptureRetryMs = 700;

// Becomes 1 at the end of a successful manual fetch and is not set back, so automatic fetches stay
// on for the rest of the process.
std::atomic<int> g_auto_fetch_armed{0};

// Held by a flow from its capture to its overlay start; see the header.
std::mutex g_fetch_mutex;

void show(std::wstring_view text) { config::log_message(text); }
void note(std::wstring_view text) { config::log_to_file(text); }

// A missing or unreadable path gives false rather than an exception.
bool directory_exists(const fs::path& p) {
  std::error_code ec;
  return fs::is_directory(p, ec);
}

std::string utf8_name(const fs::path& p) {
  const std::u8string name = p.filename().u8string();
  return std::string(name.begin(), name.end());
}

// The watched path is either a recording folder or the replays folder around it.
bool is_replays_folder(const fs::path& watched) {
  // A path that does not exist is not a replays folder either, so callers then use it unchanged as
  // the recording path.
  return directory_exists(watched) && !is_recording_folder_name(utf8_name(watched));
}

fs::path new_players_file(const fs::path& working_folder) {
  return working_folder / (L"players_" + timestamp_ms_string() + L".json");
}

// Sets the library's client kind and exports. QUILLFEN_FAILURE_NONE on success,
// else why it failed (only a result of 0 counts as success).
std::int32_t export_recording(const fs::path& captured, const fs::path& players_file,
                              std::int32_t kind) {
  if (captured.empty() || players_file.empty()) return QUILLFEN_FAILURE_OTHER;
  set_client_kind(kind);
  const std::u16string input = captured.u16string();
  const std::u16string output = players_file.u16string();
  if (export_players(input.c_str(), output.c_str(), kind) == 0) return QUILLFEN_FAILURE_NONE;
  // A failed export that left no cause is reported as OTHER: callers compare with NONE and would
  // otherwise take the failure for a success.
  const std::int32_t cause = last_export_failure();
  return cause == QUILLFEN_FAILURE_NONE ? QUILLFEN_FAILURE_OTHER : cause;
}

// The console line that names a cause the player can act on; nothing for others,
// whose reasons only the log holds.
void show_failure_cause(std::int32_t cause) {
  // fetch_failed is the general text, so a cause that maps to it has nothing specific to tell.
  const std::wstring_view key = i18n::failure_key(cause);
  if (key != i18n::keys::fetch_failed) show(L"\u274C " + i18n::localized(key));
}

void delete_quietly(const fs::path& p) {
  std::error_code ec;
  fs::remove(p, ec);
}

void clean_working_folder(const fs::path& working_folder, const fs::path& captured,
                          const fs::path& players_file) {
  // Runs only after a successful export, since the captured copy is the export's input.
  delete_quietly(captured);
  purge_players_files(working_folder, players_file);
  prune_captured_recordings(working_folder, 0);
}

void start_overlay_on(const fs::path& players_file, const fs::path& recording_path,
                      bool lesta) {
  overlay::set_last_players_file(players_file.wstring());
  // The busy flag covers just the launch call. Both callers hold g_fetch_mutex here, so one flow
  // cannot clear the flag during the other's launch.
  overlay::overlay_busy().store(1);
  overlay::launch_overlay(players_file.wstring(), recording_path.wstring(), lesta);
  overlay::overlay_busy().store(0);
}

// The overlay's own status line instead of the tables, after a manual fetch failed:
// the text of the cause (fetch_failed when there is nothing more to say).
void show_fetch_failure(const fs::path& recording_path, std::int32_t cause) {
  overlay::stop_overlay();
  overlay::OverlayStartParams params;
  params.watch_path = recording_path.wstring();
  params.config_path = config::config_path().wstring();
  params.status_text = i18n::localized(i18n::failure_key(cause));
  params.sort_mode = 1;
  params.max_nick_chars = 24;
  params.client_is_lesta = false;
  overlay::restart_overlay(params);
}

// Also false when the file cannot be read.
bool file_has_statistics(const fs::path& players_file) {
  const std::optional<std::string> text = config::read_whole_file(players_file);
  return text && players_have_statistics(*text);
}

void automatic_fetch(const RunContext& run, const fs::path& recording_path) {
  show(i18n::localized(i18n::keys::auto_new_battle));
  // The lock is held from a successful capture to the overlay start; the pauses
  // between failed attempts leave it free, so F1 never waits out all of them.
  std::unique_lock<std::mutex> lock(g_fetch_mutex, std::defer_lock);
  std::optional<fs::path> captured;
  // The loop ends with the lock held exactly when a capture succeeded: success skips the unlock,
  // and failure releases the lock before sleeping. After the last failed attempt the early return
  // below therefore has nothing to unlock.
  for (int attempt = 0; attempt < kAutoCaptureAttempts && !captured; ++attempt) {
    lock.lock();
    captured = capture_recording(recording_path, run.working_folder);
    if (!captured) {
      lock.unlock();
      ::Sleep(kAutoCaptureRetryMs);
    }
  }
  if (!captured) {
    show(i18n::localized(i18n::keys::auto_copy_failed));
    return;
  }
  const fs::path players_file = new_players_file(run.working_folder);
  if (const std::int32_t cause = export_recording(*captured, players_file, client_kind(run));
      cause != QUILLFEN_FAILURE_NONE) {
    show(i18n::localized(i18n::keys::auto_export_error));
    show_failure_cause(cause);
    return;
  }
  // The annotation rewrites the players file, so it comes before the overlay is started on it.
  annotate_author(players_file, recording_path);
  clean_working_folder(run.working_folder, *captured, players_file);
  start_overlay_on(players_file, recording_path, run.client_type == kClientLesta);
  show(i18n::localized(i18n::keys::auto_players_received));
}

}  // namespace

bool auto_fetch_armed() { return g_auto_fetch_armed.load() == 1; }

// Tries the capture once, without the automatic flow's retries, and blocks its caller until the
// overlay is started or the fetch has failed. If an automatic fetch holds the lock, it waits for
// that one first.
void manual_fetch(const RunContext& run) {
  note(i18n::localized(i18n::keys::hotkey_capture_pressed));
  show(i18n::localized(i18n::keys::start_players_fetch));

  fs::path recording_path = run.watched_path;
  if (is_replays_folder(run.watched_path)) {
    const std::optional<fs::path> active = find_active_recording_folder(run.watched_path);
    if (!active) {
      show(i18n::localized(i18n::keys::active_folder_not_found));
      return;
    }
    recording_path = *active;
    show(i18n::localized_with(i18n::keys::using_recording_folder, recording_path.filename().wstring()));
  }
  note(i18n::localized_with(i18n::keys::trying_extract_from, recording_path.wstring()));

  std::lock_guard<std::mutex> lock(g_fetch_mutex);
  const std::optional<fs::path> captured = capture_recording(recording_path, run.working_folder);
  if (!captured) {
    for (std::wstring_view key :
         {i18n::keys::cannot_copy_data, i18n::keys::check_items, i18n::keys::are_you_in_battle,
          i18n::keys::file_locked, i18n::keys::have_permissions}) {
      show(i18n::localized(key));
    }
    return;
  }

  const fs::path players_file = new_players_file(run.working_folder);
  if (const std::int32_t cause = export_recording(*captured, players_file, client_kind(run));
      cause != QUILLFEN_FAILURE_NONE) {
    show(i18n::localized(i18n::keys::export_error));
    show_failure_cause(cause);
    show_fetch_failure(recording_path, cause);
    return;
  }
  // An export can succeed and still hold no statistics. The manual flow then drops the file and
  // shows the failure status; the automatic flow makes no such check.
  if (!file_has_statistics(players_file)) {
    delete_quietly(players_file);
    show_fetch_failure(recording_path, QUILLFEN_FAILURE_OTHER);
    return;
  }
  note(i18n::localized_with(i18n::keys::file_written, players_file.wstring()));
  annotate_author(players_file, recording_path);
  clean_working_folder(run.working_folder, *captured, players_file);
  start_overlay_on(players_file, recording_path, run.client_type == kClientLesta);
  // Reached only once the overlay was launched, so a failed manual fetch leaves the flag as it
  // was.
  g_auto_fetch_armed.store(1);
}

DWORD WINAPI auto_fetch_worker(LPVOID start_block) {
  // The thread owns its start block, which must come from new: it is copied, then freed when the
  // lambda returns, before the endless loop begins.
  const RunContext run = [start_block] {
    std::unique_ptr<RunContext> block(static_cast<RunContext*>(start_block));
    return *block;
  }();
  BattleDetector detector;
  for (;;) {
    // Resolved anew each round, since the active recording folder changes from battle to battle.
    // With none active, the presence check runs on the replays folder itself.
    fs::path current = run.watched_path;
    if (is_replays_folder(run.watched_path)) {
      if (std::optional<fs::path> active = find_active_recording_folder(run.watched_path)) {
        current = *active;
      }
    }
    // poll stands first so that the detector sees each round even while unarmed; with the operands
    // swapped, short-circuiting would skip it. The fetch runs on this thread, so polling pauses
    // until it returns.
    if (detector.poll(recording_present(current)) && auto_fetch_armed()) {
      automatic_fetch(run, current);
    }
    ::Sleep(kPollIntervalMs);
  }
}

// The author comes from the recording folder's name. When the name yields none, or the text cannot
// be read or marked, the players file stays as exported and the fetch goes on.
void annotate_author(const fs::path& players_file, const fs::path& recording_path) {
  const std::optional<std::string> author = author_from_recording_name(utf8_name(recording_path));
  if (!author || !is_recording_folder_name(utf8_name(recording_path))) return;
  const std::optional<std::string> text = config::read_whole_file(players_file);
  if (!text) return;
  const std::optional<std::string> marked = mark_author(*text, *author);
  if (!marked) return;
  if (config::replace_file(players_file, *marked)) {
    note(i18n::localized_with(i18n::keys::annotated_author_in, players_file.wstring()));
  }
}

}  // namespace quillfen::monitor
