#include "app/config/legacy_migration.h"

#include <fstream>
#include <system_error>

namespace quillfen::config {
namespace {

namespace fs = std::filesystem;

// True unless the entry is known to be missing: an entry we cannot examine is
// not overwritten.
bool target_taken(const fs::path& path) {
  std::error_code ec;
  const fs::file_status status = fs::symlink_status(path, ec);
  return status.type() != fs::file_type::not_found;
}

bool entry_present(const fs::path& path) {
  std::error_code ec;
  const fs::file_status status = fs::symlink_status(path, ec);
  return !ec && status.type() != fs::file_type::not_found;
}

bool copy_bytes(const fs::path& from, const fs::path& to) {
  std::ifstream in(from, std::ios::binary);
  if (!in) return false;
  std::ofstream out(to, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  char buffer[64 * 1024];
  while (in) {
    in.read(buffer, sizeof buffer);
    if (in.gcount() > 0) out.write(buffer, in.gcount());
    if (!out) break;
  }
  const bool read_all = in.eof() && !in.bad();
  out.close();
  if (read_all && out) return true;
  // A half-written target would hide the legacy file from every later start.
  std::error_code ec;
  fs::remove(to, ec);
  return false;
}

void move_one(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  fs::rename(from, to, ec);
  if (!ec) return;
  if (copy_bytes(from, to)) fs::remove(from, ec);
}

}  // namespace

void migrate_legacy_files(const fs::path& app_dir, std::span<const fs::path> legacy_folders) {
  std::error_code ec;
  fs::create_directories(app_dir, ec);
  for (const char* name : {"config.json", "log.txt"}) {
    const fs::path target = app_dir / name;
    if (target_taken(target)) continue;
    for (const fs::path& folder : legacy_folders) {
      const fs::path legacy = folder / name;
      if (!entry_present(legacy)) continue;
      move_one(legacy, target);
      break;
    }
  }
}

}  // namespace quillfen::config
