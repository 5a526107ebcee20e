#include "app/monitor/folder_watch_win.h"

#include <system_error>

namespace quillfen::monitor {

namespace fs = std::filesystem;

namespace {

fs::path folder_of(const fs::path& watched) {
  std::error_code ec;
  return fs::is_directory(watched, ec) ? watched : watched.parent_path();
}

// New folders and files (names), and a data file that grows (size, write time).
constexpr DWORD kChanges = FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_DIR_NAME |
                           FILE_NOTIFY_CHANGE_SIZE | FILE_NOTIFY_CHANGE_LAST_WRITE;

}  // namespace

FolderWatch::FolderWatch(const fs::path& watched) : folder_(folder_of(watched)) {}

bool FolderWatch::open() {
  if (!notification_ && !folder_.empty()) {
    notification_.reset(::FindFirstChangeNotificationW(folder_.c_str(), TRUE, kChanges));
  }
  return notification_.valid();
}

void FolderWatch::rearm() {
  if (notification_ && !::FindNextChangeNotification(notification_.get())) notification_.reset();
}

}  // namespace quillfen::monitor
