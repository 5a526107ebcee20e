/*
 * Deletes working files from a folder by name: one function clears captured recordings and
 * temporary captures, the other players files and temporary captures, sparing one players file on
 * request. Both work from a finished list of regular files. The spared file is recognised by
 * volume and index, or by name when either identity is unreadable.
 */
#include <algorithm>
#include <system_error>
#include <vector>

#include "app/monitor/players_files.h"
#include "app/monitor/recording_capture_win.h"
#include "app/monitor/recording_folders.h"
#include "app/monitor/working_files.h"
#include "common/quiet_fs.h"

namespace quillfen::monitor {

namespace fs = std::filesystem;

namespace {

std::optional<FileIdentity> identity_of(const fs::path& path) {
  // Asking for attributes alone and sharing everything lets the query work while another handle
  // has the file open for writing.
  UniqueFileHandle file(::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  BY_HANDLE_FILE_INFORMATION info{};
  if (!file || !::GetFileInformationByHandle(file.get(), &info)) return std::nullopt;
  return FileIdentity{info.dwVolumeSerialNumber,
                      static_cast<std::uint64_t>(info.nFileIndexHigh) << 32 | info.nFileIndexLow};
}

// The regular files of a folder; an unreadable folder or entry simply lists nothing.
std::vector<fs::path> regular_files(const fs::path& folder) {
  // Collected in full before a caller deletes anything, so deletions cannot disturb the iteration.
  std::vector<fs::path> files;
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    // Kept apart from ec, so an entry whose type cannot be read is skipped without ending the
    // loop.
    std::error_code type_ec;
    if (it->is_regular_file(type_ec)) files.push_back(it->path());
  }
  return files;
}

}  // namespace

void remove_working_copies(const fs::path& folder) {
  for (const fs::path& file : regular_files(folder)) {
    const std::wstring name = file.filename().wstring();
    if (is_captured_recording_name(name) || is_temporary_capture_name(name)) files::remove_quietly(file);
  }
}

void purge_players_files(const fs::path& folder, const std::optional<fs::path>& keep) {
  const bool keeping = keep && !keep->empty();
  const std::wstring keep_name = keeping ? keep->filename().wstring() : std::wstring();
  // Read once, before the loop; nullopt here leaves the name to decide for every players file.
  const std::optional<FileIdentity> kept = keeping ? identity_of(*keep) : std::nullopt;
  for (const fs::path& file : regular_files(folder)) {
    const std::wstring name = file.filename().wstring();
    if (is_players_file_name(name)) {
      if (keeping && is_kept_players_file(name, identity_of(file), keep_name, kept)) continue;
      files::remove_quietly(file);
    } else if (is_temporary_capture_name(name)) {
      files::remove_quietly(file);
    }
  }
}

}  // namespace quillfen::monitor
