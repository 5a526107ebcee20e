/*
 * Wraps the SQLite C calls so that handles have one owner and failures come back as DbError
 * values. A connection is opened first, statements are prepared on it, then bound, stepped and
 * read. run() covers statements whose rows are not needed and leaves them ready for new values;
 * after a bare step() the caller resets.
 */
#include "app/history/sqlite_db.h"

namespace quillfen::battle_history {

bool DbError::cannot_write() const {
  // The low byte of an extended code is its primary code: SQLITE_IOERR_WRITE is 778, and 778 &
  // 0xff is 10, SQLITE_IOERR.
  const int primary = code & 0xff;
  return primary == SQLITE_FULL || primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN ||
         primary == SQLITE_PERM || primary == SQLITE_IOERR;
}

bool DbError::damaged() const {
  const int primary = code & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

DbError error_of(sqlite3* db, int code) {
  DbError e;
  e.code = code;
  // The connection's message belongs to its latest call, so this must run before another call on
  // it. Without a connection only the code's general text is available.
  e.message = db ? ::sqlite3_errmsg(db) : ::sqlite3_errstr(code);
  return e;
}

std::optional<DbError> open_database(const std::filesystem::path& path, Database& out) {
  out.reset();
  sqlite3* db = nullptr;
  // SQLite takes UTF-8 names on every platform (it converts them on Windows).
  const std::u8string name = path.u8string();
  // NOMUTEX drops SQLite's lock on the connection, so two threads must not use it at the same
  // time.
  const int rc = ::sqlite3_open_v2(reinterpret_cast<const char*>(name.c_str()), &db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE |
                                       SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE,
                                   nullptr);
  Database owned(db);  // a failed open still hands back a handle to close
  if (rc != SQLITE_OK) return error_of(db, rc);
  ::sqlite3_extended_result_codes(db, 1);
  out = std::move(owned);
  return std::nullopt;
}

// Runs several statements separated by semicolons and stops at the first that fails; those before
// it stay in effect unless a transaction is rolled back.
std::optional<DbError> execute(sqlite3* db, const char* sql) {
  const int rc = ::sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return error_of(db, rc);
  return std::nullopt;
}

std::optional<DbError> Statement::prepare(sqlite3* db, const char* sql, Statement& out) {
  sqlite3_stmt* s = nullptr;
  const int rc = ::sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr);
  // Also done on failure, when `s` is null: `out` then drops its old statement and ends up empty.
  out.statement_.reset(s);
  if (rc != SQLITE_OK) return error_of(db, rc);
  return std::nullopt;
}

void Statement::bind(int index, std::int64_t value) {
  ::sqlite3_bind_int64(get(), index, value);
}
void Statement::bind(int index, double value) { ::sqlite3_bind_double(get(), index, value); }
// SQLITE_TRANSIENT makes SQLite copy the text, so the view may end right after the call. A view
// with a null data() binds NULL, not an empty text.
void Statement::bind(int index, std::string_view value) {
  ::sqlite3_bind_text64(get(), index, value.data(), value.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}
void Statement::bind_null(int index) { ::sqlite3_bind_null(get(), index); }

int Statement::step() { return ::sqlite3_step(get()); }

std::optional<DbError> Statement::run() {
  const int rc = step();
  std::optional<DbError> failure;
  // The error is copied before reset() makes further calls on the connection. A returned row is no
  // failure; it is dropped.
  if (rc != SQLITE_DONE && rc != SQLITE_ROW) failure = error_of(::sqlite3_db_handle(get()), rc);
  reset();
  return failure;
}

// Resetting alone would keep the old values, and a parameter not bound again would silently reuse
// them; cleared, it is NULL.
void Statement::reset() {
  ::sqlite3_reset(get());
  ::sqlite3_clear_bindings(get());
}

// Columns count from 0, bound parameters from 1. A NULL reads as 0 here, which is why the optional
// readers ask column_is_null() first.
std::int64_t Statement::column_int(int i) const { return ::sqlite3_column_int64(get(), i); }
double Statement::column_double(int i) const { return ::sqlite3_column_double(get(), i); }
bool Statement::column_is_null(int i) const {
  return ::sqlite3_column_type(get(), i) == SQLITE_NULL;
}
std::string Statement::column_text(int i) const {
  // The text is fetched before its length, because fetching may convert the value to UTF-8 and
  // change the byte count. NULL becomes an empty string.
  const unsigned char* t = ::sqlite3_column_text(get(), i);
  if (!t) return {};
  return std::string(reinterpret_cast<const char*>(t),
                     static_cast<std::size_t>(::sqlite3_column_bytes(get(), i)));
}
std::optional<std::int64_t> Statement::column_optional_int(int i) const {
  if (column_is_null(i)) return std::nullopt;
  return column_int(i);
}
std::optional<double> Statement::column_optional_double(int i) const {
  if (column_is_null(i)) return std::nullopt;
  return column_double(i);
}

}  // namespace quillfen::battle_history
