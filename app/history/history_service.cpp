#include "app/history/history_service.h"

#include <optional>
#include <system_error>

#include "app/history/battle_json.h"
#include "app/history/thread_priority.h"

namespace quillfen::battle_history {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// The folder is listed again at least this often even when its write time stands
// still (a network drive or an odd file system may not move it).
constexpr std::chrono::seconds kRelistEvery{60};
// Write times may come in whole seconds (so the C runtime gives them on Windows): a
// file made in the second of a listing leaves the folder's time as it was. A
// listing made while the folder's time was this recent is made again.
constexpr std::chrono::seconds kFolderTimeStep{2};

std::optional<fs::file_time_type> folder_time(const fs::path& folder) {
  std::error_code ec;
  const fs::file_time_type t = fs::last_write_time(folder, ec);
  if (ec) return std::nullopt;
  return t;
}

}  // namespace

HistoryService::HistoryService(HistoryOptions options) : options_(std::move(options)) {}

HistoryService::~HistoryService() { stop(); }

void HistoryService::start() {
  if (thread_.joinable()) return;
  thread_ = std::thread([this] { run(); });
}

void HistoryService::stop() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void HistoryService::set_battle_on(bool on) {
  {
    std::lock_guard lock(mutex_);
    if (battle_on_ == on) return;  // told at every poll; only a change wakes the thread
    battle_on_ = on;
  }
  wake_.notify_all();
}

void HistoryService::add_players_file(std::string text, std::int64_t fetched_at) {
  {
    std::lock_guard lock(mutex_);
    players_files_.emplace_back(std::move(text), fetched_at);
  }
  wake_.notify_all();
}

void HistoryService::look_up_met_before(MetBeforeRequest request,
                                        std::function<void(MetBeforeAnswer)> answer) {
  {
    std::lock_guard lock(mutex_);
    lookups_.emplace_back(std::move(request), std::move(answer));
  }
  wake_.notify_all();
}

void HistoryService::recall_statistics(std::vector<std::int64_t> accounts, std::int64_t since,
                                       StatisticsAnswer answer) {
  {
    std::lock_guard lock(mutex_);
    recalls_.push_back({std::move(accounts), since, std::move(answer)});
  }
  wake_.notify_all();
}

// Reads only: a history that can no longer be written still answers.
void HistoryService::answer_lookups() {
  std::vector<std::pair<MetBeforeRequest, std::function<void(MetBeforeAnswer)>>> lookups;
  {
    std::lock_guard lock(mutex_);
    lookups.swap(lookups_);
  }
  for (auto& [request, answer] : lookups) {
    MetBeforeAnswer a;
    {
      std::lock_guard lock(store_mutex_);
      if (store_) {
        if (store_->encounters_before(request.author_account_id, request.accounts, request.before,
                                      a.encounters)) {
          a.encounters.clear();
        }
        if (options_.session_since_ticks) {
          (void)store_->session_tally(request.author_account_id, *options_.session_since_ticks,
                                      a.session);
        }
      }
    }
    answer(std::move(a));
  }
}

void HistoryService::report_session(std::vector<std::pair<FileStamp, Battle>>& stored) {
  if (!options_.session_since_ticks) return;
  bool any = false;
  for (const auto& [stamp, battle] : stored) {
    if (stamp.write_time < *options_.session_since_ticks) continue;
    // A battle kept in a second file, or its file written anew, is read again: the
    // session has it already.
    if (!battle.arena_id.empty() && !session_battles_said_.insert(battle.arena_id).second) continue;
    any = true;
    if (!options_.reports.session_battle) continue;
    SessionTally tally;
    {
      std::lock_guard lock(store_mutex_);
      if (!store_ || store_->session_tally(battle.author_account_id, *options_.session_since_ticks,
                                           tally)) {
        continue;
      }
    }
    options_.reports.session_battle(battle, tally);
  }
  stored.clear();
  if (any && options_.reports.session_stored) {
    std::lock_guard lock(store_mutex_);
    if (store_) options_.reports.session_stored(*store_, *options_.session_since_ticks);
  }
}

void HistoryService::with_store(const std::function<void(HistoryStore*)>& use) {
  std::lock_guard lock(store_mutex_);
  use(store_.get());
}

void HistoryService::wait_a_while() {
  std::unique_lock lock(mutex_);
  wake_.wait_for(lock, options_.poll,
                 [this] {
                   return stop_ || !players_files_.empty() || !lookups_.empty() ||
                          !recalls_.empty();
                 });
}

bool HistoryService::store_or_stop(const std::optional<DbError>& failure) {
  if (!failure) {
    if (options_.reports.stored) options_.reports.stored();
    return true;
  }
  // Whatever SQLite refuses now (a full disk, a folder made read-only, a file
  // damaged under us) it would refuse again at once: one line, and the history
  // rests for the rest of the run while the battles go on.
  writing_stopped_ = true;
  if (options_.reports.stopped) options_.reports.stopped(failure->message);
  return false;
}

void HistoryService::store_fetched() {
  std::vector<std::pair<std::string, std::int64_t>> files;
  {
    std::lock_guard lock(mutex_);
    files.swap(players_files_);
  }
  for (const auto& [text, fetched_at] : files) {
    FetchedOrFailure f = fetched_from_players_file(text, fetched_at);
    const FetchedBattle* fetched = std::get_if<FetchedBattle>(&f);
    if (!fetched) continue;  // no author, no roster: nothing to keep
    std::lock_guard lock(store_mutex_);
    if (writing_stopped_ || !store_) return;
    if (!store_or_stop(store_->add_fetched(*fetched))) return;
  }
}

// A lookup that SQLite refuses answers with what it found so far: the numbers are
// a help to the player, never a reason to stop the history.
void HistoryService::answer_recalls() {
  std::vector<Recall> recalls;
  {
    std::lock_guard lock(mutex_);
    recalls.swap(recalls_);
  }
  for (Recall& r : recalls) {
    std::vector<StoredStatistics> found;
    {
      std::lock_guard lock(store_mutex_);
      if (store_ && r.accounts.empty()) {
        (void)store_->statistics_since(r.since, found);
      } else if (store_) {
        for (const std::int64_t account : r.accounts) {
          std::optional<StoredStatistics> one;
          if (store_->last_statistics(account, one)) break;
          if (one) found.push_back(*one);
        }
      }
    }
    if (r.answer) r.answer(std::move(found));
  }
}

// What the replays folder looked like at its last listing, and the count of the
// backlog being read, for the progress lines.
struct HistoryService::Listing {
  bool listed = false;
  bool listed_while_fresh = false;
  std::optional<fs::file_time_type> folder_time;
  Clock::time_point listed_at{};
  std::size_t total = 0;
  // Archives of a backlog read by the plans before this one: a folder that filled
  // while it was read is one backlog, counted on.
  std::size_t carried = 0;
  bool counting = false;
  Clock::time_point progress_at{};
};

void HistoryService::open_store() {
  std::lock_guard lock(store_mutex_);
  OpenOutcome o = HistoryStore::open(options_.database, options_.date, options_.store);
  if (o.moved_aside && options_.reports.moved_aside) options_.reports.moved_aside(*o.moved_aside);
  store_ = std::move(o.store);
  if (!store_) {
    writing_stopped_ = true;
    if (options_.reports.stopped) {
      options_.reports.stopped(o.failure ? o.failure->message : std::string("cannot open"));
    }
  }
}

void HistoryService::list_if_due(Indexer& indexer, Listing& l) {
  // Only a change is worth a listing: new files move the folder's write time; a
  // file still being written was kept waiting by the last one.
  const std::optional<fs::file_time_type> now_time = folder_time(options_.replays_folder);
  // A file still being written, or a listing in the folder time's second, is
  // looked at again after a poll's rest, not at once.
  const bool rested = Clock::now() - l.listed_at >= options_.poll;
  const bool due = !l.listed || now_time != l.folder_time ||
                   ((l.listed_while_fresh || indexer.waiting()) && rested) ||
                   Clock::now() - l.listed_at >= kRelistEvery;
  if (!due) return;
  std::error_code ec;
  {
    std::lock_guard lock(store_mutex_);
    ec = indexer.plan(options_.replays_folder);
  }
  l.listed = true;
  l.folder_time = now_time;
  l.listed_while_fresh = !now_time || *now_time > fs::file_time_type::clock::now() - kFolderTimeStep;
  l.listed_at = Clock::now();
  if (!l.counting) l.carried = 0;
  l.total = l.carried + indexer.remaining();
  const bool was_counting = l.counting;
  l.counting = !ec && options_.reports.progress &&
               (was_counting || indexer.remaining() >= options_.progress_from);
  if (l.counting && !indexer.has_todo()) {
    // The folder moved, and nothing came of it: the backlog is read.
    options_.reports.progress(l.total, l.total);
    l.counting = false;
  } else if (l.counting && !was_counting) {
    l.progress_at = Clock::now();
    options_.reports.progress(0, l.total);
  }
}

void HistoryService::read_batch(Indexer& indexer, Listing& l) {
  std::optional<DbError> failure;
  std::vector<std::pair<FileStamp, Battle>> stored;
  {
    std::lock_guard lock(store_mutex_);
    failure = indexer.step(options_.batch, &stored);
  }
  if (!store_or_stop(failure)) return;
  report_session(stored);
  if (!l.counting) return;
  const std::size_t done = l.carried + indexer.done();
  if (!indexer.has_todo()) {
    // More files arrived while these were read (a backlog still being copied in):
    // look again before calling it done.
    if (folder_time(options_.replays_folder) != l.folder_time || l.listed_while_fresh ||
        indexer.waiting()) {
      l.carried = done;
      return;
    }
    options_.reports.progress(done, l.total);
    l.counting = false;
  } else if (Clock::now() - l.progress_at >= options_.progress_every) {
    options_.reports.progress(done, l.total);
    l.progress_at = Clock::now();
  }
}

void HistoryService::run() {
  lower_this_thread_priority();
  open_store();
  std::optional<Indexer> indexer;
  if (store_ && options_.reader) indexer.emplace(*store_, options_.reader, options_.settle);
  Listing listing;
  for (;;) {
    bool battle_on;
    {
      std::lock_guard lock(mutex_);
      if (stop_) return;
      battle_on = battle_on_;
    }
    answer_lookups();
    store_fetched();
    answer_recalls();
    if (writing_stopped_ || battle_on || !indexer || options_.replays_folder.empty()) {
      wait_a_while();
      continue;
    }
    if (!indexer->has_todo()) list_if_due(*indexer, listing);
    if (!indexer->has_todo()) {
      wait_a_while();
      continue;
    }
    read_batch(*indexer, listing);
  }
}

}  // namespace quillfen::battle_history
