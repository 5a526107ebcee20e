// Reading the replays folder into the history: every finished archive once. A file
// already indexed with the same name, size and write time is skipped unopened; one
// still being written (written a moment ago, or changing while it was read) is left
// for a later look, never stored half-read.
#pragma once

#include "app/history/battle.h"
#include "app/history/history_store.h"

#include <chrono>
#include <cstddef>
#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <variant>
#include <vector>

namespace quillfen::battle_history {

// Reads the battle a finished archive holds, or says why the file is not one.
using BattleReader = std::function<std::variant<Battle, std::string>(const std::filesystem::path&)>;

struct ArchiveFile {
  std::string name;  // UTF-8, the file's name in the folder
  std::filesystem::path path;
  FileStamp stamp;
};

// A replay archive's name: ends in .wotbreplay or .tbreplay, in any case.
bool is_archive_name(std::string_view name);

// The stamp of a file now; nothing when it is gone or no regular file.
std::optional<FileStamp> stamp_of(const std::filesystem::path& path);

// The file clock's ticks for a moment: what FileStamp::write_time holds.
std::int64_t file_ticks(std::filesystem::file_time_type t);

// The archives of `folder` (regular files with an archive name).
std::vector<ArchiveFile> list_archives(const std::filesystem::path& folder, std::error_code& ec);

class Indexer {
 public:
  // `settle`: how long a file must have gone unwritten before it is read.
  Indexer(HistoryStore& store, BattleReader reader, std::chrono::milliseconds settle);

  // Lists `folder` and keeps the archives that are not indexed with their stamp of
  // now, oldest first. The folder's listing error, if any.
  std::error_code plan(const std::filesystem::path& folder);

  // Archives planned and not yet read, counting those waiting to settle.
  std::size_t remaining() const { return todo_.size() + waiting_.size(); }
  // Some planned archive has not had its turn yet.
  bool has_todo() const { return !todo_.empty(); }
  // Archives read since the last plan.
  std::size_t done() const { return done_; }
  // Some archive was still being written at its turn.
  bool waiting() const { return !waiting_.empty(); }

  // Reads up to `batch` of the planned archives and stores them in one transaction.
  // Those still being written wait for the next plan. The store's error, if any: the
  // batch is then not stored and a later plan finds it again. `stored`, when given,
  // receives the battles of the batch once they are stored, with their files' stamps.
  std::optional<DbError> step(std::size_t batch,
                              std::vector<std::pair<FileStamp, Battle>>* stored = nullptr);

 private:
  HistoryStore& store_;
  BattleReader reader_;
  std::chrono::milliseconds settle_;
  std::deque<ArchiveFile> todo_;
  std::vector<ArchiveFile> waiting_;
  std::size_t done_ = 0;
};

}  // namespace quillfen::battle_history
