#include "app/monitor/battle_session_win.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <utility>

#include "app/config/config_members.h"
#include "app/config/config_store.h"
#include "app/log/log.h"
#include "app/paths/paths.h"
#include "app/monitor/library_contexts.h"
#include "app/monitor/players_files.h"
#include "app/monitor/recording_capture_win.h"
#include "app/monitor/session_line.h"
#include "app/overlay/overlay_messages.h"
#include "app/history/history_service.h"
#include "app/paths/file_io.h"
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

// The statistics in the current tank cost a request per tank: they are asked only
// while their column is on. Read at every export, so a change in the settings
// counts from the next battle on.
std::uint32_t export_flags() {
  const config::DisplayFields fields =
      config::read_display_fields(config::read_config_string("display_fields"));
  return fields.tank_stats ? QUILLFEN_EXPORT_TANK_STATISTICS : 0;
}

overlay::OverlayStartParams start_params(const overlay::OverlaySnapshot& snapshot,
                                         const config::PublisherRow& publisher) {
  overlay::OverlayStartParams params;
  params.snapshot = snapshot;
  params.config_path = paths::config_path().wstring();
  params.publisher = &publisher;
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
      history_answers_(std::make_shared<HistoryAnswers>()),
      watch_(run_.watched_path),
      replays_(run_.watched_path),
      steps_(*this, run_.publisher()) {
  history_answers_->session = this;
}

BattleSession::~BattleSession() { stop(); }

void BattleSession::start() {
  if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
}

void BattleSession::stop() {
  {
    // What the history answers from now on has no session to go to.
    std::lock_guard<std::mutex> lock(history_answers_->mutex);
    history_answers_->session = nullptr;
  }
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

void BattleSession::request_fetch() { post(FetchKeyPressed{}); }

void BattleSession::request_overlay() { post(OverlayKeyPressed{}); }

void BattleSession::HistoryAnswers::post(Inbox item) {
  std::lock_guard<std::mutex> lock(mutex);
  if (session != nullptr) session->post(std::move(item));
}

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
  (void)overlay_.prepare(start_params(OverlayPresenter::standby(), run_.publisher()));
  recall_recent();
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
    const BattleFlow& flow = steps_.flow();
    if (now() >= next_poll) {
      last_poll = now();
      const ReplaysWatch::Sighting sighting = replays_.look();
      // The history reads saved battles only while no battle is on.
      if (run_.history) run_.history->set_battle_on(sighting.present);
      steps_.poll(sighting.present, sighting.recording);
      fetching_.store(flow.fetching());
      // Polls keep their pace while a battle may be starting or running, so that
      // "six polls without it" still ends a battle after about two seconds; only
      // the idle wait for the next battle stretches.
      const bool idle = flow.awaiting_recording() && flow.released() && !flow.fetching() &&
                        watch_.open();
      next_poll = now() + (idle ? kIdlePollInterval : kPollInterval);
    }
    // Changes in the watched folder matter only until a battle is latched: the
    // first sighting of a new recording is polled at once, and so is the next
    // write to its data file, the second sighting that latches it. Once latched,
    // the game's writes during the battle wake nothing.
    const HANDLE change = !flow.latched() && watch_.open() ? watch_.handle() : nullptr;
    if (wait_until(next_poll, change) == Woken::change) {
      watch_.rearm();
      next_poll = std::max(now(), last_poll + kMinPollGap);
    }
  }
  handle(event::Stop{});
  worker_.reset();
  ending_workers_.clear();  // each joins as it goes
}

void BattleSession::take(Inbox item) {
  if (std::holds_alternative<FetchKeyPressed>(item)) {
    handle(replays_.fetch_key());
  } else if (std::holds_alternative<OverlayKeyPressed>(item)) {
    handle(event::OverlayKey{overlay_.running()});
  } else if (auto* recent = std::get_if<RecentRecalled>(&item)) {
    steps_.remember_recent(recent->statistics);
  } else {
    handle(std::get<FlowEvent>(std::move(item)));
  }
}

void BattleSession::handle(FlowEvent event) {
  steps_.handle(std::move(event));
  fetching_.store(steps_.flow().fetching());
}

void BattleSession::start_fetch(const action::StartFetch& start) {
  if (worker_) abandon_fetch(worker_->id());  // the flow abandons first; never two at once
  FetchJob job;
  job.id = start.fetch;
  job.recording = start.recording;
  job.capture_attempts = start.capture_attempts;
  job.working_folder = run_.working_folder;
  job.publisher = &run_.publisher();
  job.library = run_.library != nullptr ? run_.library->of(run_.publisher()) : nullptr;
  job.export_flags = export_flags();
  fetch_started_at_ = std::chrono::duration_cast<std::chrono::seconds>(
                          std::chrono::system_clock::now().time_since_epoch())
                          .count();
  worker_ = std::make_unique<FetchWorker>(
      std::move(job), [this](FlowEvent report) { post(std::move(report)); },
      [this] { ::SetEvent(wake_.get()); });
}

void BattleSession::abandon_fetch(FetchId id) {
  if (!worker_ || worker_->id() != id) return;
  worker_->abandon();
  ending_workers_.push_back(std::move(worker_));
}

void BattleSession::keep_players_file(const fs::path& players_file,
                                      const std::optional<std::string>& text,
                                      std::int64_t fetched_at) {
  purge_players_files(run_.working_folder, players_file);
  if (run_.history && text) run_.history->add_players_file(*text, fetched_at);
}

void BattleSession::recall_recent() {
  if (!run_.history) return;
  run_.history->recall_statistics(
      {}, unix_now() - RecentStatistics::kFreshSeconds,
      [answers = history_answers_](std::vector<battle_history::StoredStatistics> found) {
        answers->post(RecentRecalled{recalled_of(found)});
      });
}

void BattleSession::recall_statistics(FetchId fetch, std::vector<std::uint32_t> accounts) {
  if (!run_.history) return;
  run_.history->recall_statistics(
      std::vector<std::int64_t>(accounts.begin(), accounts.end()), 0,
      [answers = history_answers_, fetch](std::vector<battle_history::StoredStatistics> found) {
        answers->post(event::StatisticsRecalled{fetch, recalled_of(found)});
      });
}

std::int64_t BattleSession::unix_now() {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  return std::chrono::duration_cast<std::chrono::seconds>(now).count();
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
  // Its last report was taken (the flow's fetch is over): nothing more will come.
  if (worker_ && !steps_.flow().fetching() && worker_->finished()) {
    worker_.reset();
    fetches_finished_.fetch_add(1);
  }
}

void BattleSession::publish(const overlay::OverlaySnapshot& snapshot, bool show_windows) {
  if (overlay_.show_snapshot(snapshot, show_windows) || !show_windows) return;
  (void)overlay_.restart(start_params(snapshot, run_.publisher()));
}

void BattleSession::toggle_overlay() {
  (void)overlay_.post(overlay::WM_OVERLAY_VISIBILITY, static_cast<WPARAM>(-1));
}

void BattleSession::prepare_connection() {
  if (run_.library != nullptr) quillfen_prepare_connection(run_.library->of(run_.publisher()));
}

void BattleSession::look_up_met_before(std::uint64_t lookup, std::int64_t author,
                                       std::vector<std::int64_t> accounts) {
  if (!run_.history) return;
  battle_history::MetBeforeRequest request{author, std::move(accounts), fetch_started_at_};
  run_.history->look_up_met_before(
      std::move(request),
      [answers = history_answers_, lookup](battle_history::MetBeforeAnswer answer) {
        answers->post(FlowEvent{event::MetBeforeFound{
            lookup, session_summary(answer.session), met_before_of(answer.encounters)}});
      });
}

void BattleSession::log_line(const std::wstring& line, logging::Severity severity, bool console) {
  if (console) {
    logging::log_message(line, severity);
  } else {
    logging::log_to_file(line);
  }
}

}  // namespace quillfen::monitor
