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
#include "app/i18n/keyed_lines.h"
#include "app/i18n/keys.h"
#include "app/i18n/localization.h"
#include "app/monitor/library_contexts.h"
#include "app/monitor/recording_capture_win.h"
#include "app/monitor/recording_folders.h"
#include "app/overlay/manifest_lookup.h"
#include "app/overlay/overlay_messages.h"
#include "app/overlay/overlay_thread_win.h"
#include "app/overlay/players_file.h"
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
// How long a listing of the replays folder that found no battle is trusted while
// its write time stands still (a safety net for file systems that do not keep that
// time for folders).
constexpr auto kRelistInterval = 5s;

// The console and log.txt lines of the session, each kind through one place.
void show(std::wstring_view key) { i18n::say(key); }
void show_with(std::wstring_view key, std::wstring_view arg) { i18n::say_with(key, arg); }
void note(std::wstring_view key) { config::log_to_file(i18n::localized(key)); }
void note_with(std::wstring_view key, std::wstring_view arg) {
  config::log_to_file(i18n::localized_with(key, std::wstring(arg)));
}
void note_text(std::wstring_view text) { config::log_to_file(text); }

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

// The statistics in the current tank cost a request per tank: they are asked only
// while their column is on. Read at every export, so a change in the settings
// counts from the next battle on.
std::uint32_t export_flags() {
  const config::DisplayFields fields =
      config::read_display_fields(config::read_config_string("display_fields"));
  return fields.tank_stats ? QUILLFEN_EXPORT_TANK_STATISTICS : 0;
}

// The console line that names a cause the player can act on; nothing for others,
// whose reasons only the log holds.
void show_failure_cause(std::int32_t cause) {
  const std::wstring_view key = i18n::failure_key(cause);
  if (key != i18n::keys::fetch_failed) {
    config::log_message(L"\u274C " + i18n::localized(key), i18n::severity_of(key));
  }
}

// What the capture hotkey says when the recording could not be copied.
void show_copy_failure_hints() {
  for (std::wstring_view key :
       {i18n::keys::cannot_copy_data, i18n::keys::check_items, i18n::keys::are_you_in_battle,
        i18n::keys::file_locked, i18n::keys::have_permissions}) {
    show(key);
  }
}

void delete_quietly(const fs::path& p) {
  std::error_code ec;
  if (!p.empty()) fs::remove(p, ec);
}

// Every snapshot the session hands the overlay is built here.
overlay::OverlaySnapshot message_snapshot(std::wstring status_text, config::Severity severity,
                                          bool in_battle) {
  overlay::OverlaySnapshot snapshot;
  snapshot.status_text = std::move(status_text);
  snapshot.status_severity = severity;
  snapshot.in_battle = in_battle;
  return snapshot;
}

// A status line named by its key, in the key's severity.
overlay::OverlaySnapshot keyed_snapshot(std::wstring_view key, bool in_battle) {
  return message_snapshot(i18n::localized(key), i18n::severity_of(key), in_battle);
}

overlay::OverlaySnapshot roster_snapshot(std::vector<overlay::OverlayPlayer> players,
                                         bool statistics_pending,
                                         std::wstring statistics_failure = {}) {
  overlay::OverlaySnapshot snapshot;
  snapshot.players = std::move(players);
  snapshot.statistics_pending = statistics_pending;
  snapshot.statistics_failure = std::move(statistics_failure);
  return snapshot;
}

overlay::OverlaySnapshot failure_snapshot(std::int32_t cause) {
  return keyed_snapshot(i18n::failure_key(cause), true);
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

BattleSession::BattleSession(RunContext run, overlay::OverlayThread& overlay)
    : run_(std::move(run)),
      overlay_(overlay),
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
  // Wake: the thread between polls sees the flag now.
  ::SetEvent(wake_.get());
  // Join: the thread abandons its fetch and joins its workers on the way out.
  if (thread_.joinable()) thread_.join();
}

void BattleSession::request_fetch() { post(Inbox::of(Inbox::Kind::fetch_key)); }

void BattleSession::request_overlay() { post(Inbox::of(Inbox::Kind::overlay_key)); }

void BattleSession::post(Inbox item) {
  std::lock_guard<std::mutex> lock(mutex_);
  inbox_.push_back(std::move(item));
  ::SetEvent(wake_.get());
}

BattleSession::Woken BattleSession::wait_until(std::chrono::steady_clock::time_point deadline,
                                              HANDLE change) {
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(
      deadline - std::chrono::steady_clock::now());
  const DWORD timeout = left.count() > 0 ? static_cast<DWORD>(left.count()) : 0;
  const HANDLE handles[] = {wake_.get(), change};
  const DWORD count = change != nullptr ? 2 : 1;
  switch (::WaitForMultipleObjects(count, handles, FALSE, timeout)) {
    case WAIT_OBJECT_0: return Woken::inbox;
    case WAIT_OBJECT_0 + 1: return Woken::change;
    case WAIT_TIMEOUT: return Woken::timeout;
    default:
      // No event to wait on (it could not be created): the loop must not spin.
      ::Sleep(timeout);
      return Woken::timeout;
  }
}

void BattleSession::run() {
  // Copies and players files left by an earlier run (a crash, a console closed) belong
  // to no battle of this one: a players file among them would show a past roster.
  remove_working_copies(run_.working_folder);
  purge_players_files(run_.working_folder, std::nullopt);
  // The overlay's first start (thread, windows, fonts, icons) costs far more than a
  // paint; made ahead of the battle, the first roster is on screen at once.
  (void)overlay_.prepare(
      start_params(message_snapshot(L"", config::Severity::info, false), run_.is_lesta()));
  const auto now = [] { return std::chrono::steady_clock::now(); };
  auto next_poll = now();
  auto last_poll = next_poll - kPollInterval;
  for (;;) {
    std::deque<Inbox> arrived;
    bool stopping = false;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopping = stop_requested_;
      arrived.swap(inbox_);
    }
    if (stopping) break;
    for (Inbox& item : arrived) take(std::move(item));
    reap_workers();
    if (now() >= next_poll) {
      last_poll = now();
      poll_battle();
      // Polls keep their pace while a battle may be starting or running, so that
      // "six polls without it" still ends a battle after about two seconds; only
      // the idle wait for the next battle stretches.
      const bool idle = flow_.awaiting_recording() && flow_.released() && !flow_.fetching() &&
                        watch_.open();
      next_poll = now() + (idle ? kIdlePollInterval : kPollInterval);
    }
    // Changes in the watched folder matter only until a battle is latched: the
    // first sighting of a new recording is polled at once, and so is the next
    // write to its data file, the second sighting that latches it. Once latched,
    // the game's writes during the battle wake nothing.
    const HANDLE change = !flow_.latched() && watch_.open() ? watch_.handle() : nullptr;
    if (wait_until(next_poll, change) == Woken::change) {
      watch_.rearm();
      next_poll = std::max(now(), last_poll + kMinPollGap);
    }
  }
  handle(FlowEvent::of(FlowEvent::Kind::stop));
  worker_.reset();
  ending_workers_.clear();  // each joins as it goes
}

void BattleSession::take(Inbox item) {
  switch (item.kind) {
    case Inbox::Kind::fetch_key: handle(fetch_key_event()); break;
    case Inbox::Kind::overlay_key:
      // F2 found no overlay; a fetch that ended meanwhile may have started one, and
      // showing it is what the key asked for.
      if (!overlay_.post(overlay::WM_OVERLAY_VISIBILITY, 1)) {
        handle(FlowEvent::of(FlowEvent::Kind::overlay_key));
      }
      break;
    case Inbox::Kind::report:
      if (item.report.event.kind == FlowEvent::Kind::roster_ready &&
          worker_ && worker_->id() == item.report.event.fetch) {
        roster_ = std::move(item.report.roster);
      }
      handle(item.report.event);
      break;
  }
}

void BattleSession::handle(const FlowEvent& event) {
  for (const FlowAction& action : flow_.handle(event)) perform(action);
  fetching_.store(flow_.fetching());
}

FlowEvent BattleSession::fetch_key_event() {
  FlowEvent event = FlowEvent::of(FlowEvent::Kind::fetch_key);
  if (!is_replays_folder(run_.watched_path)) {
    event.recording = run_.watched_path;
    return event;
  }
  event.found_in_replays_folder = true;
  if (const std::optional<fs::path> active = find_active_recording_folder(run_.watched_path)) {
    event.recording = *active;
  }
  return event;
}

void BattleSession::perform(const FlowAction& action) {
  using K = FlowAction::Kind;
  switch (action.kind) {
    case K::start_fetch: start_fetch(action); break;
    case K::abandon_fetch: abandon_fetch(action.fetch); break;
    case K::delete_players_file:
      delete_quietly(action.players_file);
      if (action.players_file == players_file_) {
        players_file_.clear();
        players_file_read_.reset();
      }
      break;
    case K::keep_players_file:
      // The working folder keeps this battle's players file and nothing else.
      purge_players_files(run_.working_folder, action.players_file);
      players_file_ = action.players_file;
      players_file_read_.reset();
      break;
    case K::show_players_file: show_players_on_request(); break;
    case K::show_roster: show_roster(); break;
    case K::show_failure: show_failure(action.cause); break;
    case K::show_statistics_failure: show_statistics_failure(action.cause); break;
    case K::show_battle_over:
      players_file_.clear();
      players_file_read_.reset();
      publish(message_snapshot(shown_.status_text, shown_.status_severity, false), false);
      break;
    case K::refresh_presence: refresh_presence(action.present); break;
    case K::say:
      if (action.text.empty()) {
        show(action.key);
      } else {
        show_with(action.key, action.text);
      }
      break;
    case K::say_failure_cause: show_failure_cause(action.cause); break;
    case K::say_copy_failure_hints: show_copy_failure_hints(); break;
    case K::note:
      if (action.key.empty()) {
        note_text(action.text);
      } else if (action.text.empty()) {
        note(action.key);
      } else {
        note_with(action.key, action.text);
      }
      break;
  }
}

void BattleSession::start_fetch(const FlowAction& action) {
  if (worker_) abandon_fetch(worker_->id());  // the flow abandons first; never two at once
  FetchJob job;
  job.id = action.fetch;
  job.recording = action.recording;
  job.capture_attempts = action.capture_attempts;
  job.working_folder = run_.working_folder;
  job.publisher = run_.publisher();
  job.library = run_.library != nullptr ? run_.library->of(run_.publisher()) : nullptr;
  job.export_flags = export_flags();
  roster_.clear();
  worker_ = std::make_unique<FetchWorker>(
      std::move(job),
      [this](FetchReport report) {
        Inbox item = Inbox::of(Inbox::Kind::report);
        item.report = std::move(report);
        post(std::move(item));
      },
      [this] { ::SetEvent(wake_.get()); });
}

void BattleSession::abandon_fetch(FetchId id) {
  if (!worker_ || worker_->id() != id) return;
  worker_->abandon();
  ending_workers_.push_back(std::move(worker_));
}

// Joins the workers whose threads have ended: the one the flow runs, once it has
// said its last, and abandoned ones.
void BattleSession::reap_workers() {
  const auto ended = [this](std::unique_ptr<FetchWorker>& worker) {
    if (!worker->finished()) return false;
    worker.reset();
    fetches_finished_.fetch_add(1);
    return true;
  };
  std::erase_if(ending_workers_, ended);
  if (worker_ && !flow_.fetching()) {
    // Its last report was taken (the flow's fetch is over): nothing more will come.
    if (worker_->finished()) {
      worker_.reset();
      fetches_finished_.fetch_add(1);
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
  // Folders that crashed or aborted battles left behind; deleting them changes the
  // folder's time, so the next poll lists again.
  if (!scan.stale.empty()) remove_stale_recording_folders(scan.stale);
  return {scan.active ? *std::move(scan.active) : run_.watched_path, scan.present};
}

void BattleSession::poll_battle() {
  const auto [current, present] = look_for_recording();
  // The recording appears seconds before its roster: time enough to open the
  // API connections, so that the statistics cost one round trip, not four.
  if (present && !recording_seen_ && run_.library != nullptr) {
    quillfen_prepare_connection(run_.library->of(run_.publisher()));
  }
  recording_seen_ = present;
  FlowEvent poll = FlowEvent::of(FlowEvent::Kind::poll);
  poll.present = present;
  poll.recording = current;
  handle(poll);
}

void BattleSession::refresh_presence(bool present) {
  if (!present) {
    if (shown_.in_battle || !shown_.players.empty()) {
      publish(message_snapshot(shown_.status_text, shown_.status_severity, false), false);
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

void BattleSession::show_players(bool new_battle) {
  players_file_read_ = file_stamp(players_file_);
  const std::optional<std::string> text = config::read_whole_file(players_file_);
  if (!text) return;
  overlay::PlayersParse parsed =
      overlay::parse_overlay_players(*text, run_.is_lesta());
  if (parsed.ok) {
    overlay::OverlaySnapshot snapshot = roster_snapshot(std::move(parsed.players), false);
    snapshot.in_battle = true;
    publish(std::move(snapshot), new_battle);
  } else {
    publish(keyed_snapshot(i18n::keys::user_blocked, true), new_battle);
  }
}

void BattleSession::show_players_on_request() {
  if (!is_file(players_file_)) {
    show(i18n::keys::overlay_no_players_json);
    return;
  }
  show_players(true);
}

// The roster at once, while the statistics are fetched: its statistics cells
// show a placeholder until the players file comes.
void BattleSession::show_roster() { publish(roster_snapshot(roster_, true), true); }

// The overlay's own status line instead of the tables: the text of the cause
// (fetch_failed when there is nothing more to say).
void BattleSession::show_failure(std::int32_t cause) { publish(failure_snapshot(cause), true); }

// The roster stays; its statistics cells say why the numbers did not come.
void BattleSession::show_statistics_failure(std::int32_t cause) {
  publish(roster_snapshot(shown_.players, false, i18n::localized(i18n::failure_key(cause))), true);
}

void BattleSession::publish(overlay::OverlaySnapshot snapshot, bool show_windows) {
  shown_ = snapshot;
  if (overlay_.show_snapshot(snapshot, show_windows) || !show_windows) return;
  (void)overlay_.restart(start_params(snapshot, run_.is_lesta()));
}

}  // namespace quillfen::monitor
