#include "app/monitor/fetch_worker_win.h"

#include <chrono>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

#include "app/paths/file_io.h"
#include "app/log/log.h"
#include "app/i18n/keys.h"
#include "app/i18n/localization.h"
#include "app/monitor/folder_watch_win.h"
#include "app/monitor/players_statistics.h"
#include "app/monitor/recording_capture_win.h"
#include "app/monitor/recording_folders.h"
#include "app/overlay/manifest_lookup.h"
#include "app/overlay/players_file.h"
#include "common/quiet_fs.h"
#include "library/include/quillfen/library.h"

namespace quillfen::monitor {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

constexpr DWORD kCaptureRetryMs = 700;
// How long a fetch waits for the game to write the roster into a data file that
// holds only its beginning (as long as the capture waits for its first bytes).
constexpr auto kRosterWait = 15s;
// A wait for the roster is said in the console once it lasts this long: most
// battles write it within a blink of the data file's creation.
constexpr auto kTellRosterWaitAfter = 1s;
// While the roster is awaited, a file written in a burst of appends is copied at
// most once per step: the roster is shown as soon as a copy holds it, and a
// loading battle's file is small. Without change notifications the data file's
// size is looked at this often, too.
constexpr DWORD kRosterStepMs = 20;
// With change notifications, the game's next write wakes the wait at once; this is
// only the safety net for a notification that never comes.
constexpr DWORD kRosterSafetyStepMs = 300;

std::uintmax_t size_of(const fs::path& file) {
  std::error_code ec;
  const std::uintmax_t size = fs::file_size(file, ec);
  return ec ? 0 : size;
}

// What the game has written into a recording folder's data file so far (either
// name; both count when both are there).
std::uintmax_t data_file_size(const fs::path& recording_folder) {
  return size_of(recording_folder / L"data.wotreplay") + size_of(recording_folder / L"data.replay");
}

bool holds_roster(const fs::path& copy) {
  return quillfen_recording_has_roster(copy.u16string().c_str()) == 1;
}

fs::path new_players_file(const fs::path& working_folder) {
  return working_folder / (L"players_" + timestamp_ms_string() + L".json");
}

}  // namespace

FetchWorker::FetchWorker(FetchJob job, Reporter report, std::function<void()> ended)
    : job_(std::move(job)),
      reporter_(std::move(report)),
      ended_(std::move(ended)),
      abandon_event_(::CreateEventW(nullptr, TRUE, FALSE, nullptr)),
      thread_([this] { run(); }) {}

FetchWorker::~FetchWorker() {
  abandon();
  if (thread_.joinable()) thread_.join();
}

void FetchWorker::abandon() {
  abandoned_.store(true);
  ::SetEvent(abandon_event_.get());
}

bool FetchWorker::pause(DWORD milliseconds) {
  ::WaitForSingleObject(abandon_event_.get(), milliseconds);
  return !abandoned();
}

bool FetchWorker::wait_for_write(FolderWatch& watch) {
  const HANDLE change = watch.open() ? watch.handle() : nullptr;
  if (change == nullptr) return pause(kRosterStepMs);
  const HANDLE handles[] = {abandon_event_.get(), change};
  if (::WaitForMultipleObjects(2, handles, FALSE, kRosterSafetyStepMs) == WAIT_OBJECT_0 + 1) {
    watch.rearm();
  }
  return !abandoned();
}

void FetchWorker::report(FlowEvent event) { reporter_(std::move(event)); }

void FetchWorker::forget_copy(const fs::path& copy) {
  files::remove_quietly(copy);
  std::erase(copies_, copy);
}

void FetchWorker::run() {
  fs::path players_file;
  // Whatever the outcome, the copies go with the fetch: a player without an id or
  // offline would otherwise gather megabytes every battle.
  struct Cleanup {
    FetchWorker& worker;
    const fs::path& players_file;
    ~Cleanup() {
      for (const fs::path& copy : worker.copies_) files::remove_quietly(copy);
      // Abandoned before it could hand its players file over: it goes too.
      if (worker.abandoned()) files::remove_quietly(players_file);
      worker.finished_.store(true);
      if (worker.ended_) worker.ended_();
    }
  } cleanup{*this, players_file};

  std::optional<fs::path> captured;
  for (int attempt = 0; attempt < job_.capture_attempts && !captured && !abandoned(); ++attempt) {
    if (attempt > 0 && !pause(kCaptureRetryMs)) break;
    captured = capture_recording(job_.recording, job_.working_folder, &abandoned_);
  }
  if (captured) copies_.push_back(*captured);
  report(event::CaptureEnded{job_.id, captured.has_value()});
  if (!captured || abandoned()) return;

  if (!await_roster(*captured)) return;
  report(event::RosterInCopy{job_.id});

  players_file = new_players_file(job_.working_folder);
  const std::int32_t cause = export_copy(*captured, players_file);
  if (abandoned()) return;
  event::ExportEnded ended{job_.id, cause, false, {}};
  if (cause == QUILLFEN_FAILURE_NONE) {
    const std::optional<std::string> text = paths::read_whole_file(players_file);
    ended.has_statistics = text && players_have_statistics(*text);
    ended.players_file = players_file;
  } else {
    files::remove_quietly(players_file);
  }
  report(std::move(ended));
  // From here the session owns the players file, even if it abandons this fetch.
  players_file.clear();
}

std::int32_t FetchWorker::export_copy(const fs::path& captured, const fs::path& players_file) {
  const std::u16string input = captured.u16string();
  const std::u16string output = players_file.u16string();
  // The library decides who the author is; the folder's name is what we know of
  // it, for a recording that does not say.
  const std::string folder_name = files::utf8_name(job_.recording);
  quillfen_export_options options{};
  options.flags = job_.export_flags;
  options.on_roster = &on_roster;
  options.roster_context = this;
  options.is_cancelled = &is_cancelled;
  options.cancel_context = this;
  options.author_hint = folder_name.c_str();
  if (quillfen_export(job_.library, input.c_str(), output.c_str(), &options) == 0) {
    return QUILLFEN_FAILURE_NONE;
  }
  const std::int32_t cause = quillfen_last_export_failure();
  return cause == QUILLFEN_FAILURE_NONE ? QUILLFEN_FAILURE_OTHER : cause;
}

bool FetchWorker::await_roster(fs::path& captured) {
  // An archive is a finished recording: what it holds is all there is.
  if (!files::directory_exists(job_.recording) || holds_roster(captured)) return !abandoned();
  const auto now = [] { return std::chrono::steady_clock::now(); };
  const auto started = now();
  std::uintmax_t copied_size = size_of(captured);
  auto copied_at = started;
  bool told = false;
  // The worker's own watch: the session's belongs to the session's thread.
  FolderWatch watch(job_.recording);
  (void)watch.open();
  for (;;) {
    // Waits only while nothing new is there: a write made before the watch was
    // open, or during the last copy, is taken at once.
    if (data_file_size(job_.recording) == copied_size && !wait_for_write(watch)) return false;
    // A burst of appends is copied once per step.
    const auto since = std::chrono::duration_cast<std::chrono::milliseconds>(now() - copied_at);
    if (since.count() < kRosterStepMs &&
        !pause(kRosterStepMs - static_cast<DWORD>(since.count()))) {
      return false;
    }
    if (!told && now() - started >= kTellRosterWaitAfter) {
      told = true;
      report(event::RosterSlow{job_.id});
    }
    // Past the wait, the export takes the copy as it is and says what it found.
    if (now() - started >= kRosterWait || !recording_present(job_.recording)) return true;
    // Nothing new written: the copy would be the same.
    if (data_file_size(job_.recording) == copied_size) continue;
    std::optional<fs::path> again =
        capture_recording(job_.recording, job_.working_folder, &abandoned_);
    copied_at = now();
    if (!again) continue;
    copies_.push_back(*again);
    copied_size = size_of(*again);
    forget_copy(captured);
    captured = *std::move(again);
    if (holds_roster(captured)) return !abandoned();
  }
}

// Called by the export on the worker's thread while the statistics requests are
// in flight, the author marked as in the players file to come.
void FetchWorker::on_roster(const char* roster_players_file, void* raw) {
  auto* worker = static_cast<FetchWorker*>(raw);
  if (worker->abandoned()) return;
  overlay::PlayersParse parsed =
      overlay::parse_overlay_players(roster_players_file, *worker->job_.publisher);
  if (!parsed.ok || parsed.players.empty()) return;
  worker->report(event::RosterReady{worker->job_.id, std::move(parsed.players)});
}

std::int32_t FetchWorker::is_cancelled(void* raw) {
  return static_cast<FetchWorker*>(raw)->abandoned() ? 1 : 0;
}

}  // namespace quillfen::monitor
