// The history's thread: opens the database, reads the replays folder's backlog and
// then each archive a battle leaves, and stores the battles the program fetched. It
// runs below normal priority, rests while a battle is on, and nothing ever waits for
// it: the calls below only post and return. Its reports arrive on its own thread.
#pragma once

#include "app/history/history_store.h"
#include "app/history/indexer.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

namespace quillfen::battle_history {

struct HistoryReports {
  // Backlog progress: at most one call per progress interval, and one at the end.
  std::function<void(std::size_t done, std::size_t total)> progress;
  // The database was damaged or not ours; it was moved to `copy` and is rebuilt.
  std::function<void(const std::filesystem::path& copy)> moved_aside;
  // The history cannot be written (full disk, read-only folder, ...): indexing has
  // stopped for this run. Said once.
  std::function<void(const std::string& reason)> stopped;
  // Each batch stored (archives read, fetched battles): lets tests wait.
  std::function<void()> stored;
  // An archive of the session stored (its file written since the session began):
  // the battle, and its author's session with it.
  std::function<void(const Battle& battle, const SessionTally& session)> session_battle;
  // After a batch that stored archives of the session, once: the store (on the
  // history thread, between batches) and the session's start, for what is made from
  // the whole history.
  std::function<void(HistoryStore& store, std::int64_t session_since_ticks)> session_stored;
};

// What the battle on screen asks of the history: the author's past battles with and
// against its players, and the author's session so far.
struct MetBeforeRequest {
  std::int64_t author_account_id = 0;
  std::vector<std::int64_t> accounts;
  std::int64_t before = 0;  // Unix seconds: the fetch's start (encounters_before)
};
struct MetBeforeAnswer {
  std::vector<Encounter> encounters;  // one per account asked; empty without a history
  SessionTally session;
};

struct HistoryOptions {
  std::filesystem::path database;
  std::filesystem::path replays_folder;
  BattleReader reader;  // none: only fetched battles are stored
  std::string date;  // YYYY-MM-DD, names a copy moved aside
  HistoryReports reports;
  StoreOptions store;
  // A file unwritten this long counts as finished; the folder is looked at this often.
  std::chrono::milliseconds settle{2000};
  std::chrono::milliseconds poll{1000};
  std::chrono::milliseconds progress_every{3000};
  // A backlog this large is counted on the console; smaller ones are read quietly.
  std::size_t progress_from = 50;
  std::size_t batch = 32;
  // The session's start, in the file clock's ticks: archives written since are its
  // battles. Nothing: no session is kept.
  std::optional<std::int64_t> session_since_ticks;
};

class HistoryService {
 public:
  explicit HistoryService(HistoryOptions options);
  ~HistoryService();  // stops
  HistoryService(const HistoryService&) = delete;
  HistoryService& operator=(const HistoryService&) = delete;

  void start();
  // Ends the thread after the batch in hand (at most one batch of reads).
  void stop();

  // While a battle is on the thread reads nothing.
  void set_battle_on(bool on);

  // A players file after a fetch, with the time of the fetch: stored as that
  // battle's roster and statistics.
  void add_players_file(std::string text, std::int64_t fetched_at);

  // Answers on the history thread before its next batch, ahead of anything else it
  // has to do; `answer` must return at once. Without a history the answer is empty.
  void look_up_met_before(MetBeforeRequest request,
                          std::function<void(MetBeforeAnswer)> answer);
  // What the history remembers: the statistics last fetched for each of
  // `accounts`, or, with no accounts, for every account fetched at or after
  // `since`. `answer` runs on the history thread between two batches, even while a
  // battle is on, after the players files handed over before; it gets nothing when
  // there is no store. It must not call back into the service.
  using StatisticsAnswer = std::function<void(std::vector<StoredStatistics>)>;
  void recall_statistics(std::vector<std::int64_t> accounts, std::int64_t since,
                         StatisticsAnswer answer);

  // Runs `use` with the open store (null when there is none) on the caller's thread,
  // between two of the history thread's batches.
  void with_store(const std::function<void(HistoryStore*)>& use);

 private:
  struct Listing;
  void run();
  void open_store();
  void list_if_due(Indexer& indexer, Listing& listing);
  void read_batch(Indexer& indexer, Listing& listing);
  void wait_a_while();
  bool store_or_stop(const std::optional<DbError>& failure);
  void store_fetched();
  void answer_lookups();
  void report_session(std::vector<std::pair<FileStamp, Battle>>& stored);
  void answer_recalls();

  HistoryOptions options_;
  std::mutex store_mutex_;  // the store and the indexer
  std::unique_ptr<HistoryStore> store_;
  bool writing_stopped_ = false;
  // The history thread's own: the session's battles already reported, by arena id.
  std::unordered_set<std::string> session_battles_said_;

  std::mutex mutex_;  // what follows
  std::condition_variable wake_;
  bool stop_ = false;
  bool battle_on_ = false;
  std::vector<std::pair<std::string, std::int64_t>> players_files_;
  std::vector<std::pair<MetBeforeRequest, std::function<void(MetBeforeAnswer)>>> lookups_;
  struct Recall {
    std::vector<std::int64_t> accounts;
    std::int64_t since = 0;
    StatisticsAnswer answer;
  };
  std::vector<Recall> recalls_;
  std::thread thread_;
};

}  // namespace quillfen::battle_history
