#include "app/monitor/folder_watch_win.h"

#include <string>
#include <system_error>

#include "app/monitor/recording_folders.h"
#include "common/quiet_fs.h"

namespace quillfen::monitor {

namespace fs = std::filesystem;

namespace {

// The replays folder itself; the folder around a recording folder or a finished
// archive; nothing while the path is missing (a watch of its parent would see far
// more than recordings). A recording folder is never watched itself: the open
// watch would keep its name taken after the game deleted it at the battle's end,
// and the game gives the next battle's folder the same name.
fs::path folder_of(const fs::path& watched) {
  std::error_code ec;
  const bool recording_folder = is_recording_folder_name(files::utf8_name(watched));
  if (fs::is_directory(watched, ec)) return recording_folder ? watched.parent_path() : watched;
  if (fs::is_regular_file(watched, ec)) return watched.parent_path();
  return {};
}

// New folders and files (names), and a data file that grows (size, write time).
constexpr DWORD kChanges = FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_DIR_NAME |
                           FILE_NOTIFY_CHANGE_SIZE | FILE_NOTIFY_CHANGE_LAST_WRITE;

}  // namespace

FolderWatch::FolderWatch(const fs::path& watched) : watched_(watched) {}

bool FolderWatch::open() {
  const fs::path folder = folder_of(watched_);
  // A watched folder that was deleted: its watch would never fire again.
  if (folder.empty()) notification_.reset();
  if (!notification_ && !folder.empty()) {
    notification_.reset(::FindFirstChangeNotificationW(folder.c_str(), TRUE, kChanges));
  }
  return notification_.valid();
}

void FolderWatch::rearm() {
  if (notification_ && !::FindNextChangeNotification(notification_.get())) notification_.reset();
}

}  // namespace quillfen::monitor
