// The history's SQLite connection and statements, each released by one owner
// (common/owners.h), and the few calls the store makes, failures as values.
#pragma once

#include "common/owners.h"

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace quillfen::battle_history {

namespace owner_traits {
struct Database {
  using type = sqlite3*;
  static type invalid() noexcept { return nullptr; }
  static void close(type db) noexcept { ::sqlite3_close_v2(db); }
};
struct Statement {
  using type = sqlite3_stmt*;
  static type invalid() noexcept { return nullptr; }
  static void close(type s) noexcept { ::sqlite3_finalize(s); }
};
}  // namespace owner_traits

using Database = UniqueResource<owner_traits::Database>;

// What went wrong in SQLite: its extended result code and message.
struct DbError {
  int code = SQLITE_OK;
  std::string message;

  // The disk is full, or the folder or file may not be written: indexing stops.
  bool cannot_write() const;
  // The file is not a database, or one SQLite finds damaged.
  bool damaged() const;
};

DbError error_of(sqlite3* db, int code);

// Opens (creating) `path` read-write. A failure leaves `out` empty.
std::optional<DbError> open_database(const std::filesystem::path& path, Database& out);

// Runs SQL of our own that takes no parameters (schema, pragmas, transactions).
std::optional<DbError> execute(sqlite3* db, const char* sql);

// A prepared statement with bound parameters; reset after each use so that a store
// can keep it prepared.
class Statement {
 public:
  Statement() = default;
  static std::optional<DbError> prepare(sqlite3* db, const char* sql, Statement& out);

  void bind(int index, std::int64_t value);
  void bind(int index, double value);
  void bind(int index, std::string_view value);
  void bind_null(int index);
  template <typename T>
  void bind(int index, const std::optional<T>& value) {
    if (value) {
      bind(index, static_cast<std::conditional_t<std::is_floating_point_v<T>, double, std::int64_t>>(*value));
    } else {
      bind_null(index);
    }
  }

  // SQLITE_ROW, SQLITE_DONE or an error code.
  int step();
  // Steps once to the end: no error, or the error.
  std::optional<DbError> run();
  void reset();

  std::int64_t column_int(int i) const;
  double column_double(int i) const;
  bool column_is_null(int i) const;
  std::string column_text(int i) const;
  std::optional<std::int64_t> column_optional_int(int i) const;
  std::optional<double> column_optional_double(int i) const;

  sqlite3_stmt* get() const { return statement_.get(); }

 private:
  UniqueResource<owner_traits::Statement> statement_;
};

}  // namespace quillfen::battle_history
