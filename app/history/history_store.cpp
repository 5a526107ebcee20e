/*
 * Keeps a local record of battles, their players and fetched player statistics in one SQLite file,
 * and answers questions from it. Opening checks the file, moves a damaged or foreign one aside,
 * brings the schema up to date and only then prepares the shared statements. Battles arrive by two
 * paths, from archives and from live fetches; both look for an existing row of the same battle
 * first, so whichever comes second adds to that row. Each write path runs in one transaction that
 * rolls back on an early return. The read methods bind a shared statement, step through it and
 * reset it before returning, so one store cannot run two of its calls at once.
 */
#include "app/history/history_store.h"

#include <algorithm>
#include <string>
#include <system_error>
#include <unordered_set>

#include "app/history/schema.h"

namespace quillfen::battle_history {

namespace {

// A fetched battle is noticed as it loads, its archive says when it started: the two
// are the same battle when the author is the same, the times lie this close and at
// least half of the players are the same.
constexpr std::int64_t kSameBattleWindowS = 15 * 60;

// Null stands for an unknown result, which store_battle turns into SQL NULL. That lets coalesce in
// update_battle keep a result learned earlier instead of overwriting it.
const char* result_text(Result r) {
  switch (r) {
    case Result::win: return "win";
    case Result::loss: return "loss";
    case Result::draw: return "draw";
    case Result::unknown: break;
  }
  return nullptr;
}

// Reverse of result_text. Text it does not know, including the empty string author_since selects
// for a NULL result, becomes unknown.
Result result_from(const std::string& t) {
  if (t == "win") return Result::win;
  if (t == "loss") return Result::loss;
  if (t == "draw") return Result::draw;
  return Result::unknown;
}

// Joins the ids with commas and no trailing one: {12, 34} gives "12,34". An empty list gives an
// empty string, but replace_players stores NULL for that case and does not call this.
std::string mates_text(const std::vector<std::int64_t>& mates) {
  std::string out;
  for (std::int64_t m : mates) {
    if (!out.empty()) out += ',';
    out += std::to_string(m);
  }
  return out;
}

// history.broken-<date>.sqlite3 beside `file`, numbered when taken; the file and its
// write-ahead log go there, its shared-memory index is dropped.
std::optional<std::filesystem::path> move_aside(const std::filesystem::path& file,
                                                std::string_view date) {
  namespace fs = std::filesystem;
  const std::string stem = "history.broken-" + std::string(date);
  std::error_code ec;
  fs::path target;
  // The first free name wins: with the plain name and the one ending in -2 taken, the third file
  // moved on the same date ends in -3.
  for (int n = 1; n < 1000; ++n) {
    const std::string name = n == 1 ? stem : stem + "-" + std::to_string(n);
    target = file.parent_path() / (name + ".sqlite3");
    if (!fs::exists(target, ec)) break;
  }
  // The target lies in the same folder, so this is a rename within one volume and not a copy. If
  // it fails, nothing has been moved yet and the caller keeps its original error.
  fs::rename(file, target, ec);
  if (ec) return std::nullopt;
  fs::path wal = file;
  wal += "-wal";
  // SQLite finds a write-ahead log by the database's name plus "-wal", so the log has to take the
  // new name too. Left behind, it would sit beside the fresh database that is about to take the
  // old name.
  fs::path target_wal = target;
  target_wal += "-wal";
  if (fs::exists(wal, ec)) fs::rename(wal, target_wal, ec);
  // The index holds nothing of its own: SQLite rebuilds it from the write-ahead log when the moved
  // file is next opened.
  fs::path shm = file;
  shm += "-shm";
  fs::remove(shm, ec);
  return target;
}

}  // namespace

// The store's queries, prepared once in open and reused for its whole life. As they are shared, a
// method must reset a statement it has stepped: one left mid-way keeps its read snapshot open and
// would not start from the first row next time.
struct HistoryStore::Statements {
  Statement indexed_files, mark_indexed;
  Statement battle_by_arena, insert_battle, update_battle, set_fetched_at;
  Statement near_battles, battle_accounts, delete_players, insert_player;
  Statement insert_statistics, encounters, author_since, last_statistics, statistics_since;
  Statement encounters_before, session_tally;
  Statement count_battles, count_players, count_files;

  // Stops at the first statement that fails and returns its error; the ones after it stay
  // unprepared. The tables must exist by now, since SQLite resolves table and column names while
  // preparing, hence the call after migrate.
  std::optional<DbError> prepare(sqlite3* db) {
    struct Entry {
      Statement* s;
      const char* sql;
    };
    // insert_battle and update_battle number their first twenty parameters alike, so store_battle
    // can bind either with the same code. A column added to one must get the same number in the
    // other, and the id in update_battle must stay after them.
    const Entry entries[] = {
        {&indexed_files, "SELECT name, size, write_time FROM indexed_file"},
        {&mark_indexed,
         "INSERT OR REPLACE INTO indexed_file (name, size, write_time, battle_id, failure) "
         "VALUES (?1, ?2, ?3, ?4, ?5)"},
        {&battle_by_arena, "SELECT id FROM battle WHERE arena_id = ?1"},
        {&insert_battle,
         "INSERT INTO battle (arena_id, started_at, duration_s, map, mode, game_version, "
         "author_account_id, author_nickname, author_team, tank_id, result, finish_reason, "
         "damage_dealt, kills, spotted, damage_blocked, damage_received, xp, credits, survived) "
         "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, "
         "?18, ?19, ?20)"},
        // A second reading of the same battle fills in what the first did not know
        // (an archive without its record, then one with it), never forgets.
        {&update_battle,
         "UPDATE battle SET arena_id = ?1, started_at = ?2, "
         "duration_s = coalesce(?3, duration_s), map = coalesce(nullif(?4, ''), map), "
         "mode = coalesce(?5, mode), game_version = coalesce(nullif(?6, ''), game_version), "
         "author_account_id = ?7, author_nickname = coalesce(nullif(?8, ''), author_nickname), "
         "author_team = coalesce(nullif(?9, 0), author_team), tank_id = coalesce(?10, tank_id), "
         "result = coalesce(?11, result), finish_reason = coalesce(?12, finish_reason), "
         "damage_dealt = coalesce(?13, damage_dealt), kills = coalesce(?14, kills), "
         "spotted = coalesce(?15, spotted), damage_blocked = coalesce(?16, damage_blocked), "
         "damage_received = coalesce(?17, damage_received), xp = coalesce(?18, xp), "
         "credits = coalesce(?19, credits), survived = coalesce(?20, survived) "
         "WHERE id = ?21"},
        {&set_fetched_at, "UPDATE battle SET fetched_at = ?2 WHERE id = ?1"},
        {&near_battles,
         "SELECT id FROM battle WHERE author_account_id = ?1 AND started_at BETWEEN ?2 AND ?3 "
         "AND (?4 = 0 OR arena_id IS NULL) ORDER BY abs(started_at - ?5)"},
        {&battle_accounts, "SELECT account_id FROM battle_player WHERE battle_id = ?1"},
        {&delete_players, "DELETE FROM battle_player WHERE battle_id = ?1"},
        {&insert_player,
         "INSERT OR REPLACE INTO battle_player (battle_id, account_id, nickname, clan_tag, team, "
         "tank_id, platoon_mate_ids) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)"},
        {&insert_statistics,
         "INSERT OR REPLACE INTO player_statistics (account_id, fetched_at, battle_id, battles, "
         "win_rate, avg_damage, tank_battles, tank_win_rate) "
         "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)"},
        {&encounters,
         "SELECT p.team = b.author_team, count(*), coalesce(sum(b.result = 'win'), 0), "
         "max(b.started_at) FROM battle_player p JOIN battle b ON b.id = p.battle_id "
         "WHERE p.account_id = ?1 AND b.author_account_id = ?2 AND b.id <> ?3 "
         "AND p.team <> 0 AND b.author_team IS NOT NULL GROUP BY 1"},
        // CROSS JOIN keeps the player's own rows as the outer loop: by the start's
        // range the planner would walk all of the author's battles instead.
        {&encounters_before,
         "SELECT p.team = b.author_team, count(*), coalesce(sum(b.result = 'win'), 0), "
         "max(b.started_at) FROM battle_player p CROSS JOIN battle b ON b.id = p.battle_id "
         "WHERE p.account_id = ?1 AND b.author_account_id = ?2 AND b.started_at < ?3 "
         "AND (b.fetched_at IS NULL OR b.fetched_at < ?3) "
         "AND p.team <> 0 AND b.author_team IS NOT NULL GROUP BY 1"},
        // From the files: a session's few archives are found without a look at the
        // author's years of battles, and a battle kept twice counts once.
        {&session_tally,
         "SELECT count(*), coalesce(sum(result = 'win'), 0), coalesce(sum(damage_dealt), 0), "
         "count(damage_dealt) FROM battle WHERE id IN (SELECT battle_id FROM indexed_file "
         "WHERE write_time >= ?2 AND battle_id IS NOT NULL) AND author_account_id = ?1 "
         "AND result IS NOT NULL"},
        {&author_since,
         "SELECT id, coalesce(arena_id, ''), started_at, tank_id, coalesce(result, ''), "
         "damage_dealt FROM battle WHERE author_account_id = ?1 AND started_at >= ?2 "
         "ORDER BY started_at"},
        {&last_statistics,
         "SELECT account_id, fetched_at, battles, win_rate, avg_damage, tank_battles, "
         "tank_win_rate FROM player_statistics WHERE account_id = ?1 "
         "ORDER BY fetched_at DESC LIMIT 1"},
        // SQLite takes the bare columns from the row that gives max(): each account's
        // newest numbers.
        {&statistics_since,
         "SELECT account_id, max(fetched_at), battles, win_rate, avg_damage, tank_battles, "
         "tank_win_rate FROM player_statistics WHERE fetched_at >= ?1 GROUP BY account_id"},
        {&count_battles, "SELECT count(*) FROM battle"},
        {&count_players, "SELECT count(*) FROM battle_player"},
        {&count_files, "SELECT count(*) FROM indexed_file"},
    };
    for (const Entry& e : entries) {
      if (std::optional<DbError> failure = Statement::prepare(db, e.sql, *e.s)) return failure;
    }
    return std::nullopt;
  }
};

namespace {

// One transaction; rolled back unless committed.
class Transaction {
 public:
  explicit Transaction(sqlite3* db) : db_(db) {}
  std::optional<DbError> begin() {
    // IMMEDIATE takes the write lock at once. A plain BEGIN would take it at the first write,
    // after the lookups for an existing battle, and could fail there because another connection
    // had written in between.
    std::optional<DbError> e = execute(db_, "BEGIN IMMEDIATE");
    open_ = !e;
    return e;
  }
  std::optional<DbError> commit() {
    std::optional<DbError> e = execute(db_, "COMMIT");
    // After a failed COMMIT the flag stays set, so the destructor still rolls back.
    if (!e) open_ = false;
    return e;
  }
  ~Transaction() {
    if (open_) (void)execute(db_, "ROLLBACK");
  }
  // A copy would carry the open flag along and roll back a second time, possibly hitting a later
  // transaction on the same connection.
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

 private:
  sqlite3* db_;
  bool open_ = false;
};

// A row of player_statistics read as (account_id, fetched_at, battles, win_rate,
// avg_damage, tank_battles, tank_win_rate): the order every query of them selects.
StoredStatistics stored_statistics_of(const Statement& s) {
  StoredStatistics st;
  st.statistics.account_id = s.column_int(0);
  st.fetched_at = s.column_int(1);
  st.statistics.battles = s.column_optional_int(2);
  st.statistics.win_rate = s.column_optional_double(3);
  st.statistics.avg_damage = s.column_optional_double(4);
  st.statistics.tank_battles = s.column_optional_int(5);
  st.statistics.tank_win_rate = s.column_optional_double(6);
  return st;
}

// Result of one attempt to open. Without a failure, the database is checked, configured and
// migrated; with one, `damaged` tells open whether a retry on a new file makes sense.
struct Opened {
  Database db;
  std::optional<DbError> failure;
  bool damaged = false;  // or not ours: move aside and make a new one
};

// Runs the checks from cheap to costly and changes the file only after they pass. Errors that do
// not mean damage, such as a lock held elsewhere, leave `damaged` false so that a good history is
// not moved away.
Opened open_checked(const std::filesystem::path& file, const StoreOptions& options) {
  Opened o;
  if ((o.failure = open_database(file, o.db))) {
    o.damaged = o.failure->damaged();
    return o;
  }
  // With the timeout set first, the checks below wait up to two seconds for another connection's
  // lock before they report the database as busy.
  sqlite3* db = o.db.get();
  ::sqlite3_busy_timeout(db, 2000);
  DbError state_error;
  const SchemaState state = schema_state(db, state_error);
  if (state_error.code != SQLITE_OK) {
    o.failure = state_error;
    o.damaged = state_error.damaged();
    return o;
  }
  if (state == SchemaState::not_ours || state == SchemaState::newer) {
    o.failure = DbError{SQLITE_NOTADB, state == SchemaState::newer
                                           ? "the history was written by a newer version"
                                           : "the file is not a history of ours"};
    // The file may be intact, but this code cannot use it. Marking it as damaged sends it down the
    // move-aside path, which keeps its contents under another name.
    o.damaged = true;
    return o;
  }
  // Only a file with our schema has content worth checking here. quick_check leaves out the
  // comparison of indexes with their tables that integrity_check makes, which keeps opening fast.
  if (state == SchemaState::ours) {
    Statement check;
    if ((o.failure = Statement::prepare(db, "PRAGMA quick_check", check))) {
      o.damaged = o.failure->damaged();
      return o;
    }
    const int rc = check.step();
    // A sound database gives a single row "ok"; otherwise the first row describes a problem and
    // becomes the error message. No row at all means the check itself failed, and then the error
    // code decides whether the file counts as damaged.
    if (rc != SQLITE_ROW || check.column_text(0) != "ok") {
      o.failure = rc == SQLITE_ROW ? DbError{SQLITE_CORRUPT, check.column_text(0)} : error_of(db, rc);
      o.damaged = rc == SQLITE_ROW || o.failure->damaged();
      return o;
    }
  }
  // WAL: readers never wait for the indexer, and a killed writer leaves the last
  // committed state. A folder we may not write fails here already.
  {
    Statement wal;
    if ((o.failure = Statement::prepare(db, "PRAGMA journal_mode = WAL", wal))) {
      o.damaged = o.failure->damaged();
      return o;
    }
    const int rc = wal.step();
    if (rc != SQLITE_ROW || wal.column_text(0) != "wal") {
      o.failure = rc == SQLITE_ROW ? DbError{SQLITE_READONLY, "the history cannot use a write-ahead log"}
                                   : error_of(db, rc);
      o.damaged = o.failure->damaged();
      return o;
    }
  }
  // These settings belong to the connection and must be made at each opening. With a write-ahead
  // log, NORMAL may lose the last commits in a power cut but does not corrupt the file. Foreign
  // keys are off by default in SQLite and cannot be switched inside a transaction. A negative
  // cache size counts KiB, so -8192 is 8 MiB.
  if ((o.failure = execute(db, "PRAGMA synchronous = NORMAL; PRAGMA foreign_keys = ON; PRAGMA cache_size = -8192"))) return o;
  // Set before migrate, so the limit holds for the tables it creates too. A write that needs more
  // pages then fails as if the disk were full.
  if (options.max_page_count) {
    const std::string cap = "PRAGMA max_page_count = " + std::to_string(*options.max_page_count);
    if ((o.failure = execute(db, cap.c_str()))) return o;
  }
  if ((o.failure = migrate(db))) {
    o.damaged = o.failure->damaged();
    return o;
  }
  return o;
}

}  // namespace

// Tries at most twice: once on the file as it is and, if that one is unusable and could be moved,
// once on a new file in its place. The outcome carries either a store or a failure; `moved_aside`
// can be set with both, so the caller can tell the user where the old history went.
OpenOutcome HistoryStore::open(const std::filesystem::path& file, std::string_view date,
                               const StoreOptions& options) {
  OpenOutcome outcome;
  Opened o = open_checked(file, options);
  if (o.failure && o.damaged) {
    o.db.reset();  // Windows renames no open file
    outcome.moved_aside = move_aside(file, date);
    if (!outcome.moved_aside) {
      // The file is still in its place, so the first error is the one worth reporting; a second
      // attempt would only meet the same file.
      outcome.failure = o.failure;
      return outcome;
    }
    o = open_checked(file, options);
  }
  if (o.failure) {
    outcome.failure = o.failure;
    return outcome;
  }
  // Declared after `o`, and therefore destroyed before it: if prepare fails half-way, the finished
  // statements go before their connection closes.
  auto statements = std::make_unique<Statements>();
  if (std::optional<DbError> e = statements->prepare(o.db.get())) {
    outcome.failure = e;
    return outcome;
  }
  outcome.store.reset(new HistoryStore(std::move(o.db), std::move(statements)));
  return outcome;
}

HistoryStore::HistoryStore(Database db, std::unique_ptr<Statements> statements)
    : db_(std::move(db)), s_(std::move(statements)) {}

HistoryStore::~HistoryStore() {
  s_.reset();  // statements before their connection
}

// Returns each known file's size and write time by name, including files that could not be read,
// since add_archives records those too. On an error `out` may hold part of the rows.
std::optional<DbError> HistoryStore::indexed_files(std::unordered_map<std::string, FileStamp>& out) {
  out.clear();
  Statement& s = s_->indexed_files;
  int rc;
  while ((rc = s.step()) == SQLITE_ROW) {
    out.emplace(s.column_text(0), FileStamp{s.column_int(1), s.column_int(2)});
  }
  s.reset();
  if (rc != SQLITE_DONE) return error_of(db_.get(), rc);
  return std::nullopt;
}

// Makes the stored roster equal to `players`. `new_battle` only saves the DELETE for a battle that
// cannot have rows yet. Both callers hold a transaction, so a failure after the DELETE does not
// leave the battle without its roster.
std::optional<DbError> HistoryStore::replace_players(std::int64_t battle_id,
                                                     std::span<const BattlePlayer> players,
                                                     bool new_battle) {
  if (!new_battle) {
    s_->delete_players.bind(1, battle_id);
    if (std::optional<DbError> e = s_->delete_players.run()) return e;
  }
  Statement& s = s_->insert_player;
  for (const BattlePlayer& p : players) {
    s.bind(1, battle_id);
    s.bind(2, p.account_id);
    s.bind(3, std::string_view(p.nickname));
    s.bind(4, std::string_view(p.clan_tag));
    s.bind(5, static_cast<std::int64_t>(p.team));
    s.bind(6, p.tank_id);
    if (p.platoon_mate_ids.empty()) {
      s.bind_null(7);
    } else {
      s.bind(7, std::string_view(mates_text(p.platoon_mate_ids)));
    }
    if (std::optional<DbError> e = s.run()) return e;
  }
  return std::nullopt;
}

// Looks for a stored battle of this author near `around` with enough of the same players, and
// leaves `id` at 0 when there is none, which is not an error. With `unmatched_only` it considers
// just battles without an arena id, so an archive cannot claim a row that already belongs to
// another arena.
std::optional<DbError> HistoryStore::find_same_battle(std::int64_t author, std::int64_t around,
                                                      std::span<const BattlePlayer> players,
                                                      bool unmatched_only, std::int64_t& id) {
  id = 0;
  std::unordered_set<std::int64_t> accounts;
  for (const BattlePlayer& p : players) accounts.insert(p.account_id);
  // The ids are collected first, nearest start first, so this statement is finished and reset
  // before the rosters are read. Both ends of the window count: around 10000 it reaches from 9100
  // to 10900.
  std::vector<std::int64_t> candidates;
  Statement& nearby = s_->near_battles;
  nearby.bind(1, author);
  nearby.bind(2, around - kSameBattleWindowS);
  nearby.bind(3, around + kSameBattleWindowS);
  nearby.bind(4, static_cast<std::int64_t>(unmatched_only));
  nearby.bind(5, around);
  int rc;
  while ((rc = nearby.step()) == SQLITE_ROW) candidates.push_back(nearby.column_int(0));
  nearby.reset();
  if (rc != SQLITE_DONE) return error_of(db_.get(), rc);
  for (std::int64_t candidate : candidates) {
    Statement& s = s_->battle_accounts;
    s.bind(1, candidate);
    std::size_t total = 0, same = 0;
    while ((rc = s.step()) == SQLITE_ROW) {
      ++total;
      same += accounts.count(s.column_int(0));
    }
    s.reset();
    if (rc != SQLITE_DONE) return error_of(db_.get(), rc);
    // Measured against the larger roster, so a short list does not match by a few names. With 14
    // stored and 14 given players, 7 in common are enough (14 >= 14); with only 2 given, both of
    // them stored, 4 >= 14 fails. Two empty rosters never match.
    const std::size_t larger = std::max(total, accounts.size());
    if (larger > 0 && same * 2 >= larger) {
      id = candidate;
      return std::nullopt;
    }
  }
  return std::nullopt;
}

// Finds the row by arena id, then by resemblance to a fetched battle, and updates it; without a
// match it inserts. `id` returns the row either way. It opens no transaction itself and relies on
// the one in add_archives.
std::optional<DbError> HistoryStore::store_battle(const Battle& b, std::int64_t& id) {
  id = 0;
  Statement& by_arena = s_->battle_by_arena;
  by_arena.bind(1, std::string_view(b.arena_id));
  int rc = by_arena.step();
  if (rc == SQLITE_ROW) id = by_arena.column_int(0);
  by_arena.reset();
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) return error_of(db_.get(), rc);
  if (id == 0) {
    if (std::optional<DbError> e = find_same_battle(b.author_account_id, b.started_at, b.players, true, id)) {
      return e;
    }
  }
  // An id of 0 means no row was found. When a fetched row is matched, the update gives it the
  // arena id, so the next reading finds it directly, and replaces the fetch time by the archive's
  // own start.
  Statement& s = id ? s_->update_battle : s_->insert_battle;
  s.bind(1, std::string_view(b.arena_id));
  s.bind(2, b.started_at);
  s.bind(3, b.duration_s);
  s.bind(4, std::string_view(b.map));
  s.bind(5, b.mode);
  s.bind(6, std::string_view(b.game_version));
  s.bind(7, b.author_account_id);
  s.bind(8, std::string_view(b.author_nickname));
  // In update_battle a team of 0 counts as unknown and keeps the stored team.
  s.bind(9, static_cast<std::int64_t>(b.author_team()));
  s.bind(10, b.tank_id);
  if (const char* r = result_text(b.result)) {
    s.bind(11, std::string_view(r));
  } else {
    s.bind_null(11);
  }
  s.bind(12, b.finish_reason);
  s.bind(13, b.author.damage_dealt);
  s.bind(14, b.author.kills);
  s.bind(15, b.author.spotted);
  s.bind(16, b.author.damage_blocked);
  s.bind(17, b.author.damage_received);
  s.bind(18, b.author.xp);
  s.bind(19, b.author.credits);
  s.bind(20, b.author.survived);
  // insert_battle has no parameter 21, so this is bound for an update alone.
  if (id) s.bind(21, id);
  if (std::optional<DbError> e = s.run()) return e;
  const bool new_battle = id == 0;
  // Must be read before replace_players runs, as its inserts can change the connection's last row
  // id.
  if (new_battle) id = ::sqlite3_last_insert_rowid(db_.get());
  // An archive's roster is the battle's own; one without players (no record and no
  // roster read) keeps what a fetch saw.
  if (!b.players.empty()) return replace_players(id, b.players, new_battle);
  return std::nullopt;
}

// Stores a batch in one transaction: all archives are recorded or none, and an interrupted batch
// can simply be read again. One commit for many files is also far cheaper than one for each.
std::optional<DbError> HistoryStore::add_archives(std::span<const ReadArchive> archives) {
  Transaction t(db_.get());
  if (std::optional<DbError> e = t.begin()) return e;
  for (const ReadArchive& a : archives) {
    std::int64_t battle_id = 0;
    const Battle* battle = std::get_if<Battle>(&a.battle);
    if (battle) {
      // The battle comes first because the file's row refers to its id. Two files of the same
      // battle end up with the same id here, which is what lets session_tally count it once.
      if (std::optional<DbError> e = store_battle(*battle, battle_id)) return e;
    }
    Statement& m = s_->mark_indexed;
    m.bind(1, std::string_view(a.name));
    m.bind(2, a.stamp.size);
    m.bind(3, a.stamp.write_time);
    if (battle) {
      m.bind(4, battle_id);
      m.bind_null(5);
    } else {
      // An unreadable archive gets a row as well, with the reason in place of a battle, so
      // indexed_files lists it with its stamp like the others.
      m.bind_null(4);
      m.bind(5, std::string_view(std::get<std::string>(a.battle)));
    }
    if (std::optional<DbError> e = m.run()) return e;
  }
  return t.commit();
}

// Records a battle noticed while it loads, with the statistics fetched for its players.
// `battle_id` may be null; it is written before the commit, so use it only when no error comes
// back.
std::optional<DbError> HistoryStore::add_fetched(const FetchedBattle& f, std::int64_t* battle_id) {
  Transaction t(db_.get());
  if (std::optional<DbError> e = t.begin()) return e;
  std::int64_t id = 0;
  // Battles that already have an arena id are allowed here, as the archive may have been indexed
  // before the fetch is stored. A row found this way keeps its roster and details; just the fetch
  // time and statistics are added.
  if (std::optional<DbError> e = find_same_battle(f.author_account_id, f.fetched_at, f.players, false, id)) {
    return e;
  }
  if (id == 0) {
    Battle b;
    // The fetch time stands in for the start until an archive supplies the real one, which is why
    // the two are compared within a window and not for equality.
    b.started_at = f.fetched_at;
    b.author_account_id = f.author_account_id;
    b.players = f.players;
    // If the author is not among the players, the nickname stays empty, and update_battle can fill
    // it in later.
    for (const BattlePlayer& p : f.players) {
      if (p.account_id == f.author_account_id) {
        b.author_nickname = p.nickname;
        b.tank_id = p.tank_id;
      }
    }
    Statement& s = s_->insert_battle;
    s.bind_null(1);  // no arena id until the archive is read
    s.bind(2, b.started_at);
    s.bind(7, b.author_account_id);
    s.bind(8, std::string_view(b.author_nickname));
    s.bind(9, static_cast<std::int64_t>(b.author_team()));
    s.bind(10, b.tank_id);
    if (std::optional<DbError> e = s.run()) return e;
    id = ::sqlite3_last_insert_rowid(db_.get());
    if (std::optional<DbError> e = replace_players(id, f.players, true)) return e;
  }
  // Done for found and new rows alike, because encounters_before relies on it. Take a battle
  // started at 1000 and fetched at 1030: asked with 1030, its start lies before that but its fetch
  // time does not, so the battle being loaded is not counted as a past meeting.
  s_->set_fetched_at.bind(1, id);
  s_->set_fetched_at.bind(2, f.fetched_at);
  if (std::optional<DbError> e = s_->set_fetched_at.run()) return e;
  Statement& s = s_->insert_statistics;
  // All rows of one fetch share its time, which makes them one snapshot. Older snapshots stay, and
  // last_statistics and statistics_since pick the newest.
  for (const FetchedStatistics& st : f.statistics) {
    s.bind(1, st.account_id);
    s.bind(2, f.fetched_at);
    s.bind(3, id);
    s.bind(4, st.battles);
    s.bind(5, st.win_rate);
    s.bind(6, st.avg_damage);
    s.bind(7, st.tank_battles);
    s.bind(8, st.tank_win_rate);
    if (std::optional<DbError> e = s.run()) return e;
  }
  if (battle_id) *battle_id = id;
  return t.commit();
}

std::optional<DbError> HistoryStore::encounters(std::int64_t author,
                                                std::span<const std::int64_t> accounts,
                                                std::int64_t except_battle,
                                                std::vector<Encounter>& out) {
  // The third value is a battle id here, usually the battle on screen being left out; in
  // encounters_before it is a time.
  return tally_encounters(s_->encounters, author, accounts, except_battle, out);
}

std::optional<DbError> HistoryStore::encounters_before(std::int64_t author,
                                                       std::span<const std::int64_t> accounts,
                                                       std::int64_t before,
                                                       std::vector<Encounter>& out) {
  return tally_encounters(s_->encounters_before, author, accounts, before, out);
}

// `since_ticks` is compared with the files' write times, so it must be in the unit of FileStamp's
// write_time and not in the seconds of started_at. Battles without a known result are left out.
std::optional<DbError> HistoryStore::session_tally(std::int64_t author, std::int64_t since_ticks,
                                                   SessionTally& out) {
  out = SessionTally{};
  Statement& s = s_->session_tally;
  s.bind(1, author);
  s.bind(2, since_ticks);
  const int rc = s.step();
  if (rc == SQLITE_ROW) {
    out.battles = static_cast<int>(s.column_int(0));
    out.wins = static_cast<int>(s.column_int(1));
    out.damage = s.column_int(2);
    // count(damage_dealt) skips NULLs, so an average must divide by this and not by `battles`.
    // With damages of 1000, unknown and 2000, the sum is 3000 over 2 battles while `battles` says
    // 3.
    out.damage_battles = static_cast<int>(s.column_int(3));
  }
  s.reset();
  // An aggregate without GROUP BY gives one row even when nothing matches, so anything but a row
  // is an error here.
  if (rc != SQLITE_ROW) return error_of(db_.get(), rc);
  return std::nullopt;
}

// `s` binds the account, the author and a third value of its own.
std::optional<DbError> HistoryStore::tally_encounters(Statement& s, std::int64_t author,
                                                      std::span<const std::int64_t> accounts,
                                                      std::int64_t third,
                                                      std::vector<Encounter>& out) {
  // `out` gets one entry per account in the order given, zeros included, so the caller can pair
  // the two lists by position. After an error it holds just the accounts done so far.
  out.clear();
  out.reserve(accounts.size());
  for (std::int64_t account : accounts) {
    Encounter e;
    e.account_id = account;
    // The author is in every battle of theirs: nothing to tell, and the one costly row.
    if (account == author) {
      out.push_back(e);
      continue;
    }
    s.bind(1, account);
    s.bind(2, author);
    s.bind(3, third);
    int rc;
    // The query groups by whether the player was on the author's team, so at most two rows come,
    // and a side without battles keeps its defaults. Battles with an unknown result count as
    // played but not as won: a win, a loss and an unknown give 3 battles and 1 win.
    while ((rc = s.step()) == SQLITE_ROW) {
      Tally& t = s.column_int(0) ? e.with : e.against;
      t.battles = static_cast<int>(s.column_int(1));
      t.wins = static_cast<int>(s.column_int(2));
      t.last_started_at = s.column_int(3);
    }
    s.reset();
    if (rc != SQLITE_DONE) return error_of(db_.get(), rc);
    out.push_back(e);
  }
  return std::nullopt;
}

// Oldest first, with the battle that started exactly at `since` included.
std::optional<DbError> HistoryStore::author_battles_since(std::int64_t author, std::int64_t since,
                                                          std::vector<BattleSummary>& out) {
  out.clear();
  Statement& s = s_->author_since;
  s.bind(1, author);
  s.bind(2, since);
  int rc;
  while ((rc = s.step()) == SQLITE_ROW) {
    BattleSummary b;
    b.id = s.column_int(0);
    b.arena_id = s.column_text(1);
    b.started_at = s.column_int(2);
    b.tank_id = s.column_optional_int(3);
    b.result = result_from(s.column_text(4));
    b.damage_dealt = s.column_optional_int(5);
    out.push_back(std::move(b));
  }
  s.reset();
  if (rc != SQLITE_DONE) return error_of(db_.get(), rc);
  return std::nullopt;
}

// An account without stored statistics is no error: `out` stays empty and nullopt comes back, so
// check both.
std::optional<DbError> HistoryStore::last_statistics(std::int64_t account,
                                                     std::optional<StoredStatistics>& out) {
  out.reset();
  Statement& s = s_->last_statistics;
  s.bind(1, account);
  const int rc = s.step();
  if (rc == SQLITE_ROW) out = stored_statistics_of(s);
  s.reset();
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) return error_of(db_.get(), rc);
  return std::nullopt;
}

// Gives one entry per account, its newest at or after `since`; accounts last fetched earlier do
// not appear.
std::optional<DbError> HistoryStore::statistics_since(std::int64_t since,
                                                      std::vector<StoredStatistics>& out) {
  out.clear();
  Statement& s = s_->statistics_since;
  s.bind(1, since);
  int rc;
  while ((rc = s.step()) == SQLITE_ROW) out.push_back(stored_statistics_of(s));
  s.reset();
  if (rc != SQLITE_DONE) return error_of(db_.get(), rc);
  return std::nullopt;
}

std::optional<DbError> HistoryStore::counts(std::int64_t& battles, std::int64_t& players,
                                            std::int64_t& files) {
  struct Count {
    Statement* s;
    std::int64_t* out;
  };
  for (const Count& c : {Count{&s_->count_battles, &battles}, Count{&s_->count_players, &players},
                         Count{&s_->count_files, &files}}) {
    // A failed count is reported as -1 so that it cannot pass for an empty table. The loop stops
    // there and leaves the outputs after it as the caller set them.
    const int rc = c.s->step();
    *c.out = rc == SQLITE_ROW ? c.s->column_int(0) : -1;
    c.s->reset();
    if (rc != SQLITE_ROW) return error_of(db_.get(), rc);
  }
  return std::nullopt;
}

// The thorough check, which reads the whole database and can take long on a large one, so it is
// prepared on demand and not kept with the others. A sound file gives "ok"; otherwise there is one
// problem per line, or the error message if the check could not be prepared.
std::string HistoryStore::integrity_check() {
  Statement s;
  if (std::optional<DbError> e = Statement::prepare(db_.get(), "PRAGMA integrity_check", s)) {
    return e->message;
  }
  std::string verdict;
  while (s.step() == SQLITE_ROW) {
    if (!verdict.empty()) verdict += '\n';
    verdict += s.column_text(0);
  }
  return verdict;
}

}  // namespace quillfen::battle_history
