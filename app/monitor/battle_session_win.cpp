#include "app/monitor/battle_session_win.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <system_error>
#include <utility>

#include "app/config/config_members.h"
#include "app/config/config_store.h"
#include "app/config/file_io.h"
#include "app/config/log.h"
#include "app/config/paths.h"
#include "app/i18n/failure_texts.h"
#include "app/i18n/keys.h"
#include "app/i18n/localization.h"
#include "app/monitor/folder_watch_win.h"
#include "app/monitor/players_annotation.h"
#include "app/monitor/recording_author.h"
#include "app/monitor/recording_capture_win.h"
#include "app/monitor/recording_folders.h"
#include "app/overlay/overlay_messages.h"
#include "app/overlay/manifest_lookup.h"
#include "app/overlay/players_file.h"
#include "app/overlay/overlay_thread_win.h"
#include "library/include/quillfen/library.h"

namespace quillfen::monitor {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

constexpr auto kPollInterval = 300ms;
// With no battle and a working change notification, the polls are only a safety net
// for a notification that never came: a slower pace saves the idle process work.
constexpr auto kIdlePollInterval = 1000ms;
// A burst of changes (the game writing a file in pieces) gives one poll per gap.
constexpr auto kMinPollGap = 50ms;
// The same for the copies of a data file whose roster is awaited: finer, since
// the roster is shown as soon as a copy holds it, and a loading battle's file is
// small.
constexpr auto kMinCopyGap = 20ms;
// How long a listing of the replays folder that found no battle is trusted while
// its write time stands still (a safety net for file systems that do not keep that
// time for folders).
constexpr auto kRelistInterval = 5s;
constexpr int kAutoCaptureAttempts = 20;
constexpr auto kAutoCaptureRetry = 700ms;
// How long a fetch waits for the game to write the roster into a data file that
// holds only its beginning (as long as the capture waits for its first bytes).
constexpr auto kRosterWait = 15s;
// A wait for the roster is said in the console once it lasts this long: most
// battles write it within a blink of the data file's creation.
constexpr auto kTellRosterWaitAfter = 1s;
constexpr std::wstring_view kBattleAwaitsFirstHotkey =
    L"New battle seen; automatic fetches start after the first capture hotkey";
constexpr std::wstring_view kBattleFetchedAlready =
    L"New battle seen; the capture hotkey fetched it already";

void show(std::wstring_view text) { config::log_message(text); }
void note(std::wstring_view text) { config::log_to_file(text); }

bool directory_exists(const fs::path& p) {
  std::error_code ec;
  return fs::is_directory(p, ec);
}

bool is_file(const fs::path& p) {
  std::error_code ec;
  return !p.empty() && fs::is_regular_file(p, ec);
}

std::string utf8_name(const fs::path& p) {
  const std::u8string name = p.filename().u8string();
  return std::string(name.begin(), name.end());
}

// The watched path is either a recording folder or the replays folder around it.
bool is_replays_folder(const fs::path& watched) {
  return directory_exists(watched) && !is_recording_folder_name(utf8_name(watched));
}

// What the game has written into a recording folder's data file so far (either
// name; both count when both are there).
std::uintmax_t data_file_size(const fs::path& recording_folder) {
  std::uintmax_t total = 0;
  for (const wchar_t* name : {L"data.wotreplay", L"data.replay"}) {
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(recording_folder / name, ec);
    if (!ec) total += size;
  }
  return total;
}

std::uintmax_t size_of(const fs::path& file) {
  std::error_code ec;
  const std::uintmax_t size = fs::file_size(file, ec);
  return ec ? 0 : size;
}

fs::path new_players_file(const fs::path& working_folder) {
  return working_folder / (L"players_" + timestamp_ms_string() + L".json");
}

// The statistics in the current tank cost a request per tank: they are asked only
// while their column is on. Read at every export, so a change in the settings
// counts from the next battle on.
std::uint32_t export_options() {
  const config::DisplayFields fields =
      config::read_display_fields(config::read_config_string("display_fields"));
  return fields.tank_stats ? QUILLFEN_EXPORT_TANK_STATISTICS : 0;
}

// Sets the library's client kind and exports; the roster goes to `on_roster`
// while the statistics are fetched. QUILLFEN_FAILURE_NONE on success, else why it
// failed (only a result of 0 counts as success).
std::int32_t export_recording(const fs::path& captured, const fs::path& players_file,
                              std::int32_t kind, quillfen_roster_callback on_roster,
                              void* roster_context) {
  if (captured.empty() || players_file.empty()) return QUILLFEN_FAILURE_OTHER;
  set_client_kind(kind);
  const std::u16string input = captured.u16string();
  const std::u16string output = players_file.u16string();
  if (export_players_with_roster(input.c_str(), output.c_str(), kind, export_options(),
                                 on_roster, roster_context) == 0) {
    return QUILLFEN_FAILURE_NONE;
  }
  const std::int32_t cause = last_export_failure();
  return cause == QUILLFEN_FAILURE_NONE ? QUILLFEN_FAILURE_OTHER : cause;
}

// The console line that names a cause the player can act on; nothing for others,
// whose reasons only the log holds.
void show_failure_cause(std::int32_t cause) {
  const std::wstring_view key = i18n::failure_key(cause);
  if (key != i18n::keys::fetch_failed) show(L"\u274C " + i18n::localized(key));
}

// What the capture hotkey says when the recording could not be copied.
void show_copy_failure_hints() {
  for (std::wstring_view key :
       {i18n::keys::cannot_copy_data, i18n::keys::check_items, i18n::keys::are_you_in_battle,
        i18n::keys::file_locked, i18n::keys::have_permissions}) {
    show(i18n::localized(key));
  }
}

void delete_quietly(const fs::path& p) {
  std::error_code ec;
  fs::remove(p, ec);
}

// Marks the recording's author (named in the recording folder's name) in the
// players file. The one rule for the author: the folder name's nickname.
// The players text with the author marked; nothing when it stays as it is.
std::optional<std::string> with_author_mark(std::string_view players_text,
                                            const fs::path& recording_path) {
  const std::optional<std::string> author = author_from_recording_name(utf8_name(recording_path));
  if (!author || !is_recording_folder_name(utf8_name(recording_path))) return std::nullopt;
  return mark_author(players_text, *author);
}

void annotate_author(const fs::path& players_file, const fs::path& recording_path) {
  const std::optional<std::string> text = config::read_whole_file(players_file);
  if (!text) return;
  const std::optional<std::string> marked = with_author_mark(*text, recording_path);
  if (!marked) return;
  if (config::replace_file(players_file, *marked)) {
    note(i18n::localized_with(i18n::keys::annotated_author_in, players_file.wstring()));
  }
}

// Tables without players: a status line, or the overlay's own message for whether
// a battle is on.
overlay::OverlaySnapshot message_snapshot(std::wstring status_text, bool in_battle) {
  overlay::OverlaySnapshot snapshot;
  snapshot.status_text = std::move(status_text);
  snapshot.in_battle = in_battle;
  return snapshot;
}

overlay::OverlayStartParams start_params(const overlay::OverlaySnapshot& snapshot, bool lesta) {
  overlay::OverlayStartParams params;
  params.snapshot = snapshot;
  params.config_path = config::config_path().wstring();
  params.client_is_lesta = lesta;
  if (const std::optional<minjson::Value> root = config::read_config_root(params.config_path)) {
    params.settings = config::read_overlay_settings(*root);
  }
  return params;
}

}  // namespace

BattleSession::BattleSession(RunContext run)
    : run_(std::move(run)),
      wake_(::CreateEventW(nullptr, FALSE, FALSE, nullptr)),
      watch_(run_.watched_path) {}

BattleSession::~BattleSession() { stop(); }

void BattleSession::start() {
  if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
}

void BattleSession::stop() {
  {
    // Flag: every wait of the session thread checks it.
    std::lock_guard<std::mutex> lock(mutex_);
    stop_requested_ = true;
  }
  // Wake: a thread between polls or capture attempts sees the flag now.
  ::SetEvent(wake_.get());
  // Join: at most the export in progress is waited for.
  if (thread_.joinable()) thread_.join();
}

void BattleSession::request_fetch() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!fetching_.load()) {
      fetch_requested_ = true;
      ::SetEvent(wake_.get());
      return;
    }
    hotkey_joined_ = true;
  }
  note(i18n::localized(i18n::keys::hotkey_capture_pressed));
  show(i18n::localized(i18n::keys::fetch_already_running));
}

void BattleSession::request_overlay() {
  std::lock_guard<std::mutex> lock(mutex_);
  overlay_requested_ = true;
  ::SetEvent(wake_.get());
}

// Under the lock, so that a capture hotkey either joins this fetch while it can
// still report to it, or starts a fetch of its own.
void BattleSession::finish_fetch() {
  std::lock_guard<std::mutex> lock(mutex_);
  fetching_.store(false);
  fetches_finished_.fetch_add(1);
}

BattleSession::Woken BattleSession::wait_until(std::chrono::steady_clock::time_point deadline,
                                              HANDLE change) {
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(
      deadline - std::chrono::steady_clock::now());
  const DWORD timeout = left.count() > 0 ? static_cast<DWORD>(left.count()) : 0;
  const HANDLE handles[] = {wake_.get(), change};
  const DWORD count = change != nullptr ? 2 : 1;
  switch (::WaitForMultipleObjects(count, handles, FALSE, timeout)) {
    case WAIT_OBJECT_0: return Woken::request;
    case WAIT_OBJECT_0 + 1: return Woken::change;
    case WAIT_TIMEOUT: return Woken::timeout;
    default:
      // No event to wait on (it could not be created): the loop must not spin.
      ::Sleep(timeout);
      return Woken::timeout;
  }
}

bool BattleSession::pause(std::chrono::milliseconds duration) {
  const auto deadline = std::chrono::steady_clock::now() + duration;
  for (;;) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (stop_requested_) return false;
    }
    // A fetch or overlay request that ends this wait stays flagged for run().
    if (wait_until(deadline, nullptr) == Woken::timeout) return true;
  }
}

bool BattleSession::requests_pending() {
  std::lock_guard<std::mutex> lock(mutex_);
  return stop_requested_ || fetch_requested_ || overlay_requested_;
}

void BattleSession::run() {
  // Copies and players files left by an earlier run (a crash, a console closed) belong
  // to no battle of this one: a players file among them would show a past roster.
  remove_working_copies(run_.working_folder);
  purge_players_files(run_.working_folder, std::nullopt);
  // The overlay's first start (thread, windows, fonts, icons) costs far more than a
  // paint; made ahead of the battle, the first roster is on screen at once.
  (void)overlay::prepare_overlay(
      start_params(message_snapshot(L"", false), run_.client_type == kClientLesta));
  const auto now = [] { return std::chrono::steady_clock::now(); };
  auto next_poll = now();
  auto last_poll = next_poll - kPollInterval;
  for (;;) {
    bool fetch_now = false;
    bool overlay_now = false;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (stop_requested_) return;
      fetch_now = std::exchange(fetch_requested_, false);
      overlay_now = std::exchange(overlay_requested_, false);
      if (fetch_now) {
        fetching_.store(true);
        hotkey_joined_ = false;
      }
    }
    if (fetch_now) {
      note(i18n::localized(i18n::keys::hotkey_capture_pressed));
      show(i18n::localized(i18n::keys::start_players_fetch));
      fs::path recording_path = run_.watched_path;
      if (is_replays_folder(run_.watched_path)) {
        const std::optional<fs::path> active = find_active_recording_folder(run_.watched_path);
        if (!active) {
          show(i18n::localized(i18n::keys::active_folder_not_found));
          recording_path.clear();
        } else {
          recording_path = *active;
          show(i18n::localized_with(i18n::keys::using_recording_folder,
                                    recording_path.filename().wstring()));
        }
      }
      if (!recording_path.empty()) fetch(Flow::hotkey, recording_path);
      finish_fetch();
    }
    if (overlay_now) show_overlay_on_request();
    if (now() >= next_poll) {
      last_poll = now();
      poll_battle();
      // Polls keep their pace while a battle may be starting or running, so that
      // "six polls without it" still ends a battle after about two seconds; only
      // the idle wait for the next battle stretches.
      const bool idle = awaiting_recording() && detector_.released() && watch_.open();
      next_poll = now() + (idle ? kIdlePollInterval : kPollInterval);
    }
    // A request that came while this pass ran: its wake may have been taken by a
    // pause in between.
    if (requests_pending()) continue;
    // Changes in the watched folder matter only until a battle is latched: the
    // first sighting of a new recording is polled at once, and so is the next
    // write to its data file, the second sighting that latches it. Once latched,
    // the game's writes during the battle wake nothing.
    const HANDLE change = !detector_.latched() && watch_.open() ? watch_.handle() : nullptr;
    if (wait_until(next_poll, change) == Woken::change) {
      watch_.rearm();
      next_poll = std::max(now(), last_poll + kMinPollGap);
    }
  }
}

std::optional<BattleSession::FileStamp> BattleSession::file_stamp(const fs::path& p) {
  std::error_code ec;
  FileStamp stamp;
  stamp.written = fs::last_write_time(p, ec);
  if (ec) return std::nullopt;
  stamp.size = fs::file_size(p, ec);
  if (ec) return std::nullopt;
  return stamp;
}

BattleSession::Sighting BattleSession::look_for_recording() {
  if (!is_replays_folder(run_.watched_path)) {
    return {run_.watched_path, recording_present(run_.watched_path)};
  }
  // With years of saved replays in it, even a listing of names costs a few
  // milliseconds a poll. Adding or removing a recording folder changes the replays
  // folder's write time, and a battle's writes happen inside its own folder: while
  // that time stands still, the folder found by the last listing is still the one,
  // and only its data file is looked at. A file system that keeps no such time for
  // folders is still listed every few seconds while no battle is found. A battle
  // found by the last listing needs no second look while its data file is there:
  // the game writes one battle at a time, and a new one would change the time.
  const auto now = std::chrono::steady_clock::now();
  std::error_code ec;
  const fs::file_time_type written = fs::last_write_time(run_.watched_path, ec);
  if (!ec && listing_.written == written) {
    const bool present = !listing_.active.empty() && recording_present(listing_.active);
    if (present) return {listing_.active, true};
    if (now - listing_.at < kRelistInterval) {
      return {listing_.active.empty() ? run_.watched_path : listing_.active, false};
    }
  }
  // The time is taken before listing, so a change made during it is listed again.
  listing_ = {ec ? std::nullopt : std::optional(written), now, {}};
  ReplaysFolderScan scan = scan_replays_folder(run_.watched_path);
  if (scan.active) listing_.active = *scan.active;
  // The cleanup of stale folders changed the time: the next poll lists again.
  return {scan.active ? *std::move(scan.active) : run_.watched_path, scan.present};
}

void BattleSession::poll_battle() {
  const auto [current, present] = look_for_recording();
  last_poll_present_ = present;
  const bool new_battle = detector_.poll(present);
  if (new_battle && armed_ && current != fetched_recording_) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      fetching_.store(true);
      hotkey_joined_ = false;
    }
    fetch(Flow::automatic, current);
    finish_fetch();
    return;
  }
  // Why a new battle is left to the capture hotkey, in log.txt only: the player
  // sees nothing happen, and whoever reads the log sees that it was meant so.
  if (new_battle) {
    note(armed_ ? kBattleFetchedAlready : kBattleAwaitsFirstHotkey);
  }
  if (detector_.released() && (!players_file_.empty() || !fetched_recording_.empty())) {
    end_battle();
    return;
  }
  if (!present) {
    if (shown_.in_battle || !shown_.players.empty()) {
      publish(message_snapshot(shown_.status_text, false), false);
      players_file_read_.reset();  // read again when the recording is back
    }
    return;
  }
  // The players file is read again only when its size or write time changed since
  // the last read (a rewrite within the clock's step still changes the size).
  const std::optional<FileStamp> stamp = file_stamp(players_file_);
  if (stamp && stamp != players_file_read_) {
    show_players(false);
  } else if (!shown_.in_battle) {
    overlay::OverlaySnapshot back = shown_;  // the roster's statistics state included
    back.in_battle = true;
    publish(std::move(back), false);
  }
}

void BattleSession::end_battle() {
  delete_quietly(players_file_);
  players_file_.clear();
  players_file_read_.reset();
  fetched_recording_.clear();
  publish(message_snapshot(shown_.status_text, false), false);
}

void BattleSession::fetch(Flow flow, const fs::path& recording_path) {
  // Whatever the outcome (a copy that failed, an export without statistics, a stop),
  // the copies of the recording go with the fetch: a player without an id or offline
  // would otherwise gather megabytes every battle.
  struct RemoveCopies {
    const fs::path& folder;
    ~RemoveCopies() { remove_working_copies(folder); }
  } remove_copies{run_.working_folder};
  const bool automatic = flow == Flow::automatic;
  // Whether this fetch reports like the hotkey's: it is one, or the hotkey was
  // pressed while it ran.
  const auto for_hotkey = [&] {
    std::lock_guard<std::mutex> lock(mutex_);
    return !automatic || hotkey_joined_;
  };
  // A battle is captured once: the automatic flow leaves alone a battle it tried
  // or the hotkey captured. A hotkey capture that failed leaves it to try.
  if (automatic) fetched_recording_ = recording_path;
  std::optional<fs::path> captured;
  if (automatic) {
    show(i18n::localized(i18n::keys::auto_new_battle));
    for (int attempt = 0; attempt < kAutoCaptureAttempts && !captured; ++attempt) {
      captured = capture_recording(recording_path, run_.working_folder);
      if (!captured && !pause(kAutoCaptureRetry)) return;
    }
    if (!captured) {
      show(i18n::localized(i18n::keys::auto_copy_failed));
      // A capture hotkey pressed meanwhile hears what it would have said itself.
      if (for_hotkey()) show_copy_failure_hints();
      return;
    }
  } else {
    note(i18n::localized_with(i18n::keys::trying_extract_from, recording_path.wstring()));
    captured = capture_recording(recording_path, run_.working_folder);
    if (!captured) {
      show_copy_failure_hints();
      return;
    }
  }

  if (!await_roster(recording_path, *captured)) {
    delete_quietly(*captured);
    return;
  }
  fetched_recording_ = recording_path;
  const fs::path players_file = new_players_file(run_.working_folder);
  RosterStep roster{this, recording_path};
  if (const std::int32_t cause =
          export_recording(*captured, players_file, client_kind(run_), &on_roster, &roster);
      cause != QUILLFEN_FAILURE_NONE) {
    show(i18n::localized(automatic ? i18n::keys::auto_export_error : i18n::keys::export_error));
    show_failure_cause(cause);
    // A roster on show stays, whichever flow showed it; without one, only the
    // hotkey's fetch says so in the overlay.
    if (roster.shown) {
      show_statistics_failure(cause);
    } else if (for_hotkey()) {
      show_failure(cause);
    }
    return;
  }
  const bool hotkey = for_hotkey();
  if (hotkey) {
    // The one statistics test: a hotkey fetch without statistics is dropped.
    const std::optional<std::string> text = config::read_whole_file(players_file);
    if (!text || !players_have_statistics(*text)) {
      delete_quietly(players_file);
      if (roster.shown) {
        show_statistics_failure(QUILLFEN_FAILURE_OTHER);
      } else {
        show_failure(QUILLFEN_FAILURE_OTHER);
      }
      return;
    }
    note(i18n::localized_with(i18n::keys::file_written, players_file.wstring()));
  }
  annotate_author(players_file, recording_path);
  // The working folder keeps this battle's players file and nothing else.
  purge_players_files(run_.working_folder, players_file);
  players_file_ = players_file;
  players_file_read_.reset();
  show_players(true);
  if (hotkey) armed_ = true;
  if (automatic) show(i18n::localized(i18n::keys::auto_players_received));
}

bool BattleSession::await_roster(const fs::path& recording_path, fs::path& captured) {
  // An archive is a finished recording: what it holds is all there is.
  if (!directory_exists(recording_path)) return true;
  const auto holds_roster = [](const fs::path& copy) {
    return recording_has_roster(copy.u16string().c_str()) == 1;
  };
  const auto now = [] { return std::chrono::steady_clock::now(); };
  const auto started = now();
  const auto deadline = started + kRosterWait;
  auto copied_at = started;
  std::uintmax_t copied_size = size_of(captured);
  bool told = false;
  for (bool holds = holds_roster(captured); !holds;) {
    if (!told && now() - started >= kTellRosterWaitAfter) {
      told = true;
      show(i18n::localized(i18n::keys::waiting_for_roster));
    }
    // Past the wait, the export takes the copy as it is and says what it found.
    if (now() >= deadline) return true;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (stop_requested_) return false;
    }
    // The next write of the game, or the poll's pace without a notification.
    const HANDLE change = watch_.open() ? watch_.handle() : nullptr;
    if (wait_until(std::min(deadline, now() + kPollInterval), change) == Woken::change) {
      watch_.rearm();
    }
    // A file written in a burst of appends is copied once per gap.
    const auto gap_left = copied_at + kMinCopyGap - now();
    if (gap_left > 0ms &&
        !pause(std::chrono::ceil<std::chrono::milliseconds>(gap_left))) {
      return false;
    }
    if (!recording_present(recording_path)) return true;
    // Nothing new written (a notification of something else, or the safety net's
    // timeout): the copy would be the same.
    if (data_file_size(recording_path) == copied_size) continue;
    std::optional<fs::path> again = capture_recording(recording_path, run_.working_folder);
    copied_at = now();
    if (again) {
      copied_size = size_of(*again);
      delete_quietly(captured);
      captured = *std::move(again);
      holds = holds_roster(captured);
    }
  }
  return true;
}

void BattleSession::show_players(bool new_battle) {
  players_file_read_ = file_stamp(players_file_);
  const std::optional<std::string> text = config::read_whole_file(players_file_);
  if (!text) return;
  overlay::PlayersParse parsed =
      overlay::parse_overlay_players(*text, run_.client_type == kClientLesta);
  overlay::OverlaySnapshot snapshot;
  snapshot.in_battle = true;
  if (parsed.ok) {
    snapshot.players = std::move(parsed.players);
  } else {
    snapshot.status_text = i18n::localized(i18n::keys::user_blocked);
  }
  publish(std::move(snapshot), new_battle);
}

// The overlay's own status line instead of the tables, after a hotkey fetch failed:
// the text of the cause (fetch_failed when there is nothing more to say).
void BattleSession::show_failure(std::int32_t cause) {
  publish(message_snapshot(i18n::localized(i18n::failure_key(cause)), true), true);
}

void BattleSession::on_roster(const char* roster_players_file, void* step) {
  auto* roster = static_cast<RosterStep*>(step);
  roster->session->show_roster(roster_players_file, *roster);
}

// Called by the export on this thread while the statistics requests are in
// flight: the author's mark as the players file will get it, then the tables.
void BattleSession::show_roster(std::string_view roster_players_file, RosterStep& step) {
  const std::optional<std::string> marked = with_author_mark(roster_players_file, step.recording);
  overlay::PlayersParse parsed = overlay::parse_overlay_players(
      marked ? std::string_view(*marked) : roster_players_file, run_.client_type == kClientLesta);
  if (!parsed.ok || parsed.players.empty()) return;
  overlay::OverlaySnapshot snapshot;
  snapshot.players = std::move(parsed.players);
  snapshot.statistics_pending = true;
  publish(std::move(snapshot), true);
  step.shown = true;
}

// The roster stays; its statistics cells say why the numbers did not come.
void BattleSession::show_statistics_failure(std::int32_t cause) {
  overlay::OverlaySnapshot snapshot;
  snapshot.players = shown_.players;
  snapshot.statistics_failure = i18n::localized(i18n::failure_key(cause));
  publish(std::move(snapshot), true);
}

void BattleSession::show_overlay_on_request() {
  // F2 found no overlay; a fetch that ended meanwhile may have started one, and
  // showing it is what the key asked for.
  if (overlay::post_overlay_message(overlay::WM_OVERLAY_VISIBILITY, 1)) return;
  // Only this battle's own players file: any other one in the folder is a past
  // battle's roster, which must never pass for the battle on now.
  if (!is_file(players_file_)) {
    show(i18n::localized(i18n::keys::overlay_no_players_json));
    return;
  }
  show_players(true);
}

void BattleSession::publish(overlay::OverlaySnapshot snapshot, bool show_windows) {
  shown_ = snapshot;
  if (overlay::show_snapshot(snapshot, show_windows) || !show_windows) return;
  (void)overlay::restart_overlay(start_params(snapshot, run_.client_type == kClientLesta));
}

}  // namespace quillfen::monitor
