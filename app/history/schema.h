// The history database's layout, versioned with PRAGMA user_version: each version
// after the first is one migration step from the one before, so a file of any
// earlier version is brought up to date step by step, each step in one transaction.
#pragma once

#include "app/history/sqlite_db.h"

#include <optional>

namespace quillfen::battle_history {

// Marks a database as ours (PRAGMA application_id): "QfHs".
inline constexpr int kApplicationId = 0x51664873;

// The version this build writes.
int current_schema_version();

enum class SchemaState { empty, ours, not_ours, newer };

// Whether the open database is empty (new), one of ours of this or an earlier
// version, another program's, or ours from a newer build.
SchemaState schema_state(sqlite3* db, DbError& error);

// Brings an empty database or one of ours to the current version.
std::optional<DbError> migrate(sqlite3* db);

// Migrates up to `version` only: lets tests make a file of an earlier version.
std::optional<DbError> migrate_to(sqlite3* db, int version);

}  // namespace quillfen::battle_history
