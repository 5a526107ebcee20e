#include "app/history/indexer.h"

#include <algorithm>
#include <unordered_map>

#include "common/ascii.h"
#include "common/quiet_fs.h"

namespace quillfen::battle_history {

namespace fs = std::filesystem;

namespace {

bool ends_with_ascii_ci(std::string_view s, std::string_view suffix) {
  // The size check comes first because the subtraction would wrap for a name shorter than the
  // suffix. "b3.wotbreplay" has 13 characters and the suffix 11, so the comparison starts at
  // offset 2.
  return s.size() >= suffix.size() &&
         ascii::equal_ignoring_case(s.substr(s.size() - suffix.size()), suffix);
}

}  // namespace

bool is_archive_name(std::string_view name) {
  return ends_with_ascii_ci(name, ".wotbreplay") || ends_with_ascii_ci(name, ".tbreplay");
}

std::int64_t file_ticks(fs::file_time_type t) {
  return static_cast<std::int64_t>(t.time_since_epoch().count());
}

std::optional<FileStamp> stamp_of(const fs::path& path) {
  std::error_code ec;
  const fs::file_status st = fs::status(path, ec);
  if (ec || !fs::is_regular_file(st)) return std::nullopt;
  const std::uintmax_t size = fs::file_size(path, ec);
  if (ec) return std::nullopt;
  const fs::file_time_type t = fs::last_write_time(path, ec);
  if (ec) return std::nullopt;
  return FileStamp{static_cast<std::int64_t>(size), file_ticks(t)};
}

std::vector<ArchiveFile> list_archives(const fs::path& folder, std::error_code& ec) {
  std::vector<ArchiveFile> out;
  fs::directory_iterator it(folder, ec);
  if (ec) return out;
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) return out;
    const fs::directory_entry& entry = *it;
    std::string name = files::utf8_name(entry.path());
    if (!is_archive_name(name)) continue;
    // Errors on one entry get their own code: a file deleted during the listing is skipped, while
    // ec stays reserved for a failure of the listing itself.
    std::error_code entry_ec;
    if (!entry.is_regular_file(entry_ec) || entry_ec) continue;
    const std::uintmax_t size = entry.file_size(entry_ec);
    if (entry_ec) continue;
    const fs::file_time_type t = entry.last_write_time(entry_ec);
    if (entry_ec) continue;
    out.push_back({std::move(name), entry.path(),
                   FileStamp{static_cast<std::int64_t>(size), file_ticks(t)}});
  }
  return out;
}

Indexer::Indexer(HistoryStore& store, BattleReader reader, std::chrono::milliseconds settle)
    : store_(store), reader_(std::move(reader)), settle_(settle) {}

std::error_code Indexer::plan(const fs::path& folder) {
  todo_.clear();
  waiting_.clear();
  done_ = 0;
  std::error_code ec;
  std::vector<ArchiveFile> files = list_archives(folder, ec);
  if (ec) return ec;
  std::unordered_map<std::string, FileStamp> indexed;
  if (store_.indexed_files(indexed)) return std::make_error_code(std::errc::io_error);
  std::erase_if(files, [&](const ArchiveFile& f) {
    const auto it = indexed.find(f.name);
    return it != indexed.end() && it->second == f.stamp;
  });
  // Oldest first: the history fills in the order it was played.
  std::sort(files.begin(), files.end(), [](const ArchiveFile& a, const ArchiveFile& b) {
    return a.stamp.write_time < b.stamp.write_time ||
           (a.stamp.write_time == b.stamp.write_time && a.name < b.name);
  });
  todo_.assign(std::make_move_iterator(files.begin()), std::make_move_iterator(files.end()));
  return {};
}

std::optional<DbError> Indexer::step(std::size_t batch,
                                     std::vector<std::pair<FileStamp, Battle>>* stored) {
  std::vector<ReadArchive> read;
  read.reserve(batch);
  // With a settle time of 3 s, a file written 2 s ago lies after this moment and waits, while one
  // written 5 s ago is read.
  const std::int64_t settled_before =
      file_ticks(fs::file_time_type::clock::now() -
                 std::chrono::duration_cast<fs::file_time_type::duration>(settle_));
  while (!todo_.empty() && read.size() < batch) {
    ArchiveFile f = std::move(todo_.front());
    todo_.pop_front();
    const std::optional<FileStamp> before = stamp_of(f.path);
    if (!before) {  // gone since the listing
      ++done_;
      continue;
    }
    if (before->write_time > settled_before || *before != f.stamp) {
      f.stamp = *before;
      waiting_.push_back(std::move(f));
      continue;
    }
    std::variant<Battle, std::string> battle = reader_(f.path);
    // Written while it was read: whatever came out may be half of it.
    if (stamp_of(f.path) != before) {
      // A file that vanished during the read has no stamp now, which also differs from `before`,
      // so it lands here too.
      waiting_.push_back(std::move(f));
      continue;
    }
    read.push_back({std::move(f.name), *before, std::move(battle)});
  }
  if (read.empty()) return std::nullopt;
  if (std::optional<DbError> e = store_.add_archives(read)) return e;
  done_ += read.size();
  if (stored) {
    // Battles are moved out only after the store has used them; archives that gave a failure text
    // are passed over.
    for (ReadArchive& a : read) {
      if (Battle* b = std::get_if<Battle>(&a.battle)) stored->emplace_back(a.stamp, std::move(*b));
    }
  }
  return std::nullopt;
}

}  // namespace quillfen::battle_history
