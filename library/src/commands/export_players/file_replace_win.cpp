/*
 * Puts new contents under a file name by way of a temporary neighbour: a newly created file takes
 * the bytes, is flushed and closed, and one rename moves it over the target.
 */
#include "library/src/commands/export_players/file_replace.h"

#include "common/file_write.h"
#include "common/owners.h"

#include <windows.h>

#include <string>

namespace quillfen::export_players {

bool replace_file(const std::filesystem::path& target, std::string_view bytes) noexcept {
  try {
    std::wstring temp;
    UniqueFileHandle file;
    // CREATE_NEW: never write through a name that someone else created.
    for (int attempt = 0; attempt < 8 && !file; ++attempt) {
      const std::string suffix = temporary_suffix();  // ASCII
      temp = target.native() + std::wstring(suffix.begin(), suffix.end());
      file.reset(::CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                               FILE_ATTRIBUTE_NORMAL, nullptr));
      // Only a name collision is worth another suffix; another error, such as a missing folder,
      // ends the attempts at once.
      if (!file && ::GetLastError() != ERROR_FILE_EXISTS) return false;
    }
    if (!file) return false;

    // Flushed before the rename, so that the target's name does not pass to data still waiting in
    // the cache.
    const bool written = write_all(file.get(), bytes) && ::FlushFileBuffers(file.get());
    file.reset();  // the move needs the handle closed
    if (!written || !::MoveFileExW(temp.c_str(), target.c_str(),
                                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      ::DeleteFileW(temp.c_str());
      return false;
    }
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace quillfen::export_players
