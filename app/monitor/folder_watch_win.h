// Change notifications for the folder that battle recordings appear in: a new
// recording folder, and a data file created, grown or removed below it. The battle
// session waits on handle() together with its wake event, so that it sleeps until
// something changes there instead of listing the folder again and again.
//
// Notifications are a shortcut, never the only way: while handle() is null (the
// folder does not exist yet, the file system gives none, a re-arm failed) the
// session's timed polls alone find every battle, as they always did.
#pragma once

#include <windows.h>

#include <filesystem>

#include "common/owners.h"

namespace quillfen::monitor {

class FolderWatch {
 public:
  // `watched` is the replays folder, one recording folder or a finished archive
  // (for these two, the folder around them is watched). Nothing is opened yet.
  explicit FolderWatch(const std::filesystem::path& watched);

  // Asks for notifications of the folder and everything below it, unless a watch
  // is open already; closes the watch of a folder that is gone. True when one is
  // open afterwards.
  bool open();
  // The handle that is signalled on a change; null while no watch is open.
  HANDLE handle() const { return notification_ ? notification_.get() : nullptr; }
  // After handle() was signalled: asks for the next change. A failure closes the
  // watch, and the next open() tries again.
  void rearm();

 private:
  std::filesystem::path watched_;
  UniqueChangeNotification notification_;
};

}  // namespace quillfen::monitor
