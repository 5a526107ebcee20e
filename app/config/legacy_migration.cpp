#include "app/config/legacy_migration.h"

#include "app/config/config_members.h"
#include "app/config/config_store.h"
#include "app/paths/file_io.h"
#include "app/paths/paths.h"

#include <fstream>
#include <string>
#include <string_view>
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

}  // namespace

bool is_our_settings_file(std::string_view bytes) {
  const std::optional<minjson::Value> root = parse_settings_text(bytes);
  if (!root || root->as_object().empty()) return false;
  for (const auto& member : root->as_object()) {
    if (!is_settings_member(member.first)) return false;
  }
  return true;
}

namespace {

bool digit(char c) { return c >= '0' && c <= '9'; }

// "[hh:mm:ss] ", the stamp of the front end's lines.
bool stamped_line(std::string_view line) {
  return line.size() >= 11 && line[0] == '[' && digit(line[1]) && digit(line[2]) &&
         line[3] == ':' && digit(line[4]) && digit(line[5]) && line[6] == ':' &&
         digit(line[7]) && digit(line[8]) && line[9] == ']' && line[10] == ' ';
}

// "[tank_db] ", "[wg] " and the like: the export library's lines, in lower case.
bool library_line(std::string_view line) {
  const std::size_t close = line.find("] ");
  if (line.empty() || line[0] != '[' || close == std::string_view::npos || close < 2) return false;
  for (char c : line.substr(1, close - 1)) {
    if (!((c >= 'a' && c <= 'z') || c == '_')) return false;
  }
  return true;
}

}  // namespace

bool is_our_log_file(std::string_view bytes) {
  bytes = bytes.substr(0, 64 * 1024);
  bool first = true;
  while (!bytes.empty()) {
    const std::size_t end = bytes.find('\n');
    if (end == std::string_view::npos) break;  // a line cut by the window above
    std::string_view line = bytes.substr(0, end);
    bytes.remove_prefix(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (first ? !stamped_line(line) : !(stamped_line(line) || library_line(line))) return false;
    first = false;
  }
  return !first;
}

namespace {

bool ours(const fs::path& legacy, std::string_view name) {
  const std::optional<std::string> bytes = paths::read_whole_file(legacy);
  if (!bytes) return false;
  return name == "config.json" ? is_our_settings_file(*bytes) : is_our_log_file(*bytes);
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
      // Another program's file of the same name stays where it is, untouched; the
      // search goes on to the next folder.
      if (!ours(legacy, name)) continue;
      move_one(legacy, target);
      break;
    }
  }
}

void move_legacy_files(const std::vector<std::filesystem::path>& legacy_folders) {
  migrate_legacy_files(paths::app_data_dir(), legacy_folders);
}

}  // namespace quillfen::config
