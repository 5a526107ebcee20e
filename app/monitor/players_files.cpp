/*
 * Takes a file's write time and size through the error_code overloads, so a file that vanishes
 * between the two calls gives nothing instead of throwing.
 */
#include "app/monitor/players_files.h"

#include <system_error>

namespace quillfen::monitor {

namespace fs = std::filesystem;

std::optional<FileStamp> players_file_stamp(const fs::path& players_file) {
  if (players_file.empty()) return std::nullopt;
  std::error_code ec;
  FileStamp stamp;
  stamp.written = fs::last_write_time(players_file, ec);
  if (ec) return std::nullopt;
  stamp.size = fs::file_size(players_file, ec);
  if (ec) return std::nullopt;
  return stamp;
}

}  // namespace quillfen::monitor
