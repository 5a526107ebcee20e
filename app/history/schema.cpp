/*
 * Creates and upgrades the history tables and tells whose database a file is. Each entry of kSteps
 * is the SQL of one version, so the number of entries is the current version. schema_state()
 * classifies an open database from its two header numbers and its object count; migrate() then
 * runs the steps it lacks. SQL and version stamp are committed together, so a file does not claim
 * a version whose tables it lacks.
 */
#include "app/history/schema.h"

#include <array>
#include <string>

namespace quillfen::battle_history {

namespace {

// Step n brings version n-1 to version n. Only append: a released step never changes.
constexpr std::array<const char*, 1> kSteps = {
    // 1: battles, their players, the statistics fetched for them, the files indexed.
    R"sql(
CREATE TABLE battle (
  id INTEGER PRIMARY KEY,
  arena_id TEXT UNIQUE,
  started_at INTEGER NOT NULL,
  duration_s REAL,
  map TEXT,
  mode INTEGER,
  game_version TEXT,
  author_account_id INTEGER NOT NULL,
  author_nickname TEXT,
  author_team INTEGER,
  tank_id INTEGER,
  result TEXT CHECK (result IN ('win', 'loss', 'draw')),
  finish_reason INTEGER,
  damage_dealt INTEGER,
  kills INTEGER,
  spotted INTEGER,
  damage_blocked INTEGER,
  damage_received INTEGER,
  xp INTEGER,
  credits INTEGER,
  survived INTEGER,
  fetched_at INTEGER
);
CREATE INDEX battle_by_author ON battle (author_account_id, started_at);
CREATE TABLE battle_player (
  battle_id INTEGER NOT NULL REFERENCES battle (id) ON DELETE CASCADE,
  account_id INTEGER NOT NULL,
  nickname TEXT,
  clan_tag TEXT,
  team INTEGER,
  tank_id INTEGER,
  platoon_mate_ids TEXT,
  PRIMARY KEY (battle_id, account_id)
) WITHOUT ROWID;
CREATE INDEX battle_player_by_account ON battle_player (account_id, battle_id, team);
CREATE TABLE player_statistics (
  account_id INTEGER NOT NULL,
  fetched_at INTEGER NOT NULL,
  battle_id INTEGER NOT NULL REFERENCES battle (id) ON DELETE CASCADE,
  battles INTEGER,
  win_rate REAL,
  avg_damage REAL,
  tank_battles INTEGER,
  tank_win_rate REAL,
  PRIMARY KEY (account_id, fetched_at, battle_id)
) WITHOUT ROWID;
CREATE TABLE indexed_file (
  name TEXT PRIMARY KEY,
  size INTEGER NOT NULL,
  write_time INTEGER NOT NULL,
  battle_id INTEGER REFERENCES battle (id) ON DELETE SET NULL,
  failure TEXT
) WITHOUT ROWID;
)sql",
};

// Reads one integer from a one-row query. On success `error` is left untouched, so callers clear
// it first and test error.code rather than the returned -1. A query that gives no row counts as a
// failure as well.
int pragma_int(sqlite3* db, const char* sql, DbError& error) {
  Statement s;
  if (std::optional<DbError> e = Statement::prepare(db, sql, s)) {
    error = *e;
    return -1;
  }
  const int rc = s.step();
  if (rc != SQLITE_ROW) {
    error = error_of(db, rc);
    return -1;
  }
  return static_cast<int>(s.column_int(0));
}

}  // namespace

int current_schema_version() { return static_cast<int>(kSteps.size()); }

// A read failure also answers not_ours, so the caller must look at `error` to tell it from another
// program's file.
SchemaState schema_state(sqlite3* db, DbError& error) {
  error = DbError{};
  // SQLite reads the file lazily, so one that is not a database is first noticed here, not when it
  // was opened.
  const int app = pragma_int(db, "PRAGMA application_id", error);
  if (error.code != SQLITE_OK) return SchemaState::not_ours;
  const int version = pragma_int(db, "PRAGMA user_version", error);
  if (error.code != SQLITE_OK) return SchemaState::not_ours;
  const int objects = pragma_int(db, "SELECT count(*) FROM sqlite_schema", error);
  if (error.code != SQLITE_OK) return SchemaState::not_ours;
  // All three must be zero: a file with tables but no application id belongs to someone else and
  // must not be migrated.
  if (app == 0 && version == 0 && objects == 0) return SchemaState::empty;
  if (app != kApplicationId) return SchemaState::not_ours;
  if (version > current_schema_version()) return SchemaState::newer;
  return SchemaState::ours;
}

// `target` may not exceed current_schema_version(), since it indexes kSteps. A database already at
// or past `target` is left as it is.
std::optional<DbError> migrate_to(sqlite3* db, int target) {
  DbError error;
  const int version = pragma_int(db, "PRAGMA user_version", error);
  if (error.code != SQLITE_OK) return error;
  // A new file has version 0, so with target 1 the loop runs once, executes kSteps[0] and stamps
  // version 1.
  for (int next = version + 1; next <= target; ++next) {
    // Takes the write lock at once, before the step changes anything. If that fails there is no
    // transaction to roll back.
    if (std::optional<DbError> e = execute(db, "BEGIN IMMEDIATE")) return e;
    std::optional<DbError> e = execute(db, kSteps[static_cast<std::size_t>(next - 1)]);
    if (!e) {
      // Pragmas take no bound parameters; both values are our own numbers.
      const std::string stamp = "PRAGMA application_id = " + std::to_string(kApplicationId) +
                                "; PRAGMA user_version = " + std::to_string(next);
      e = execute(db, stamp.c_str());
    }
    if (!e) e = execute(db, "COMMIT");
    if (e) {
      (void)execute(db, "ROLLBACK");
      // The first error is returned, whatever the rollback gives. Steps committed earlier in the
      // loop remain, and the next call continues after them.
      return e;
    }
  }
  return std::nullopt;
}

std::optional<DbError> migrate(sqlite3* db) { return migrate_to(db, current_schema_version()); }

}  // namespace quillfen::battle_history
