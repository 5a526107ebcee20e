// The battle history database (history.sqlite3 in the data folder). Nothing else
// opens the file. One thread at a time may use a store (HistoryService serialises
// its callers); every statement is prepared once, with bound parameters.
#pragma once

#include "app/history/author_battles.h"
#include "app/history/battle.h"
#include "app/history/sqlite_db.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

namespace quillfen::battle_history {

// What identifies a file of the replays folder without opening it.
struct FileStamp {
  std::int64_t size = 0;
  std::int64_t write_time = 0;  // the file clock's ticks
  friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

// One archive read: its name in the replays folder, its stamp and the battle, or why
// it is not a readable archive (then it is not read again until its stamp changes).
struct ReadArchive {
  std::string name;
  FileStamp stamp;
  std::variant<Battle, std::string> battle;
};

// A player's past battles with (same team as the author) or against the author.
struct Tally {
  int battles = 0;
  int wins = 0;  // the author's wins
  std::int64_t last_started_at = 0;
};
struct Encounter {
  std::int64_t account_id = 0;
  Tally with;
  Tally against;
};

// The author's battles of a session: those whose archive was written since it began.
struct SessionTally {
  int battles = 0;  // with a known result
  int wins = 0;
  std::int64_t damage = 0;  // summed over the battles that tell it
  int damage_battles = 0;
  friend bool operator==(const SessionTally&, const SessionTally&) = default;
};

struct BattleSummary {
  std::int64_t id = 0;
  std::string arena_id;
  std::int64_t started_at = 0;
  std::optional<std::int64_t> tank_id;
  Result result = Result::unknown;
  std::optional<std::int64_t> damage_dealt;
};

struct StoredStatistics {
  FetchedStatistics statistics;
  std::int64_t fetched_at = 0;
};

struct StoreOptions {
  // Caps the file's pages (PRAGMA max_page_count): lets a test meet a full disk.
  std::optional<int> max_page_count;
};

class HistoryStore;

struct OpenOutcome {
  std::unique_ptr<HistoryStore> store;  // null when the file cannot be opened or made
  // The damaged or foreign file that was moved aside before a new one was made.
  std::optional<std::filesystem::path> moved_aside;
  std::optional<DbError> failure;
};

class HistoryStore {
 public:
  // Opens `file`, making it when missing. A file that SQLite finds damaged, or that
  // is not ours (another program's, or a newer build's), is moved aside to
  // history.broken-<date>.sqlite3 in its folder (-2, -3 ... when that name is taken)
  // and a new one is made. `date` is the local date, YYYY-MM-DD.
  static OpenOutcome open(const std::filesystem::path& file, std::string_view date,
                          const StoreOptions& options = {});

  // Every indexed file by name.
  std::optional<DbError> indexed_files(std::unordered_map<std::string, FileStamp>& out);

  // Stores the archives read, with their stamps, in one transaction: all of them or
  // none. The same battle found again (its arena id) stays one battle, and a fetched
  // battle that the archive's battle matches is completed by it.
  std::optional<DbError> add_archives(std::span<const ReadArchive> archives);

  // Stores a fetched battle and its statistics; joined with the same battle when one
  // is already stored (fetched twice, or its archive read first). Gives the battle's
  // row id.
  std::optional<DbError> add_fetched(const FetchedBattle& fetched, std::int64_t* battle_id = nullptr);

  // The author's past battles with and against each account, leaving out the battle
  // `except_battle` (0: none). One entry per account, in the order given; the
  // author's own is empty.
  std::optional<DbError> encounters(std::int64_t author_account_id,
                                    std::span<const std::int64_t> accounts,
                                    std::int64_t except_battle, std::vector<Encounter>& out);

  // The author's past battles with and against each account, counting only those
  // that started before `before` (Unix seconds) and were not fetched at or after
  // it: the battle on screen stays out even when its fetched row is stored while
  // the lookup waits. One entry per account, in the order given; the author's own
  // is empty.
  std::optional<DbError> encounters_before(std::int64_t author_account_id,
                                           std::span<const std::int64_t> accounts,
                                           std::int64_t before, std::vector<Encounter>& out);

  // The author's battles whose archive was written at or after `since_ticks` (the
  // file clock's ticks, as FileStamp::write_time): one session of theirs.
  std::optional<DbError> session_tally(std::int64_t author_account_id, std::int64_t since_ticks,
                                       SessionTally& out);

  // The author's battles that started at or after `since`, in start order.
  std::optional<DbError> author_battles_since(std::int64_t author_account_id, std::int64_t since,
                                              std::vector<BattleSummary>& out);

  // The statistics last fetched for an account.
  std::optional<DbError> last_statistics(std::int64_t account_id,
                                         std::optional<StoredStatistics>& out);

  // Each account's statistics last fetched, of the accounts fetched at or after
  // `since`.
  std::optional<DbError> statistics_since(std::int64_t since, std::vector<StoredStatistics>& out);

  // Counts, for checks: battles, battle players, indexed files.
  std::optional<DbError> counts(std::int64_t& battles, std::int64_t& players, std::int64_t& files);

  // PRAGMA integrity_check's verdict ("ok" when whole).
  std::string integrity_check();

  // The account the history is about: the one with the most battles as author, of
  // two with as many the one that played last; nothing when the history holds no
  // battle.
  std::optional<DbError> history_author(std::optional<HistoryAuthor>& out);

  // Every battle of `author_account_id`, in start order, in one pass; those with an
  // archive written at or after `session_since_ticks` (the file clock's ticks) are
  // marked as the session's. No session: none is.
  std::optional<DbError> all_author_battles(std::int64_t author_account_id,
                                            std::optional<std::int64_t> session_since_ticks,
                                            std::vector<AuthorBattle>& out);

  HistoryStore(const HistoryStore&) = delete;
  HistoryStore& operator=(const HistoryStore&) = delete;
  ~HistoryStore();

 private:
  struct Statements;
  HistoryStore(Database db, std::unique_ptr<Statements> statements);
  std::optional<DbError> store_battle(const Battle& battle, std::int64_t& id);
  std::optional<DbError> find_same_battle(std::int64_t author, std::int64_t around,
                                          std::span<const BattlePlayer> players,
                                          bool unmatched_only, std::int64_t& id);
  std::optional<DbError> replace_players(std::int64_t battle_id, std::span<const BattlePlayer> players,
                                         bool new_battle);
  std::optional<DbError> tally_encounters(Statement& s, std::int64_t author,
                                          std::span<const std::int64_t> accounts,
                                          std::int64_t third, std::vector<Encounter>& out);

  Database db_;
  std::unique_ptr<Statements> s_;
};

}  // namespace quillfen::battle_history
