#include <algorithm>
#include <system_error>
#include <vector>

#include "app/monitor/recording_capture_win.h"
#include "app/monitor/recording_folders.h"
#include "app/monitor/working_files.h"

namespace quillfen::monitor {

namespace fs = std::filesystem;

namespace {

struct FileIdentity {
  DWORD volume = 0;
  DWORD high = 0;
  DWORD low = 0;
  bool operator==(const FileIdentity&) const = default;
};

// Volume serial and file index; the same file reached by two different spellings
// of its path has the same identity.
std::optional<FileIdentity> identity_of(const fs::path& path) {
  UniqueFileHandle file(::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  BY_HANDLE_FILE_INFORMATION info{};
  if (!file || !::GetFileInformationByHandle(file.get(), &info)) return std::nullopt;
  return FileIdentity{info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow};
}

// The regular files of a folder; an unreadable folder or entry simply lists nothing.
std::vector<fs::path> regular_files(const fs::path& folder) {
  std::vector<fs::path> files;
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    std::error_code type_ec;
    if (it->is_regular_file(type_ec)) files.push_back(it->path());
  }
  return files;
}

void remove_quietly(const fs::path& p) {
  std::error_code ec;
  fs::remove(p, ec);
}

}  // namespace

void prune_captured_recordings(const fs::path& folder, std::size_t keep) {
  std::vector<std::pair<long long, fs::path>> captured;
  for (const fs::path& file : regular_files(folder)) {
    if (is_captured_recording_name(file.filename().wstring())) {
      captured.emplace_back(last_write_ms(file), file);
    }
  }
  std::stable_sort(captured.begin(), captured.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  for (std::size_t i = keep; i < captured.size(); ++i) remove_quietly(captured[i].second);
}

void purge_players_files(const fs::path& folder, const std::optional<fs::path>& keep) {
  const std::optional<FileIdentity> kept =
      keep && !keep->empty() ? identity_of(*keep) : std::nullopt;
  for (const fs::path& file : regular_files(folder)) {
    const std::wstring name = file.filename().wstring();
    if (is_players_file_name(name)) {
      if (kept && identity_of(file) == kept) continue;
      remove_quietly(file);
    } else if (is_temporary_capture_name(name)) {
      remove_quietly(file);
    }
  }
}

}  // namespace quillfen::monitor
