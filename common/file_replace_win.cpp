#include "common/file_replace.h"

#include "common/file_write.h"
#include "common/owners.h"

#include <windows.h>

#include <string>

namespace quillfen::files {
namespace {

// A scanner or indexer may hold the target open for a moment without sharing
// deletion; it gets a little time before the write is given up.
bool move_over(const std::wstring& temp, const std::filesystem::path& target) {
  for (int attempt = 0;; ++attempt) {
    if (::MoveFileExW(temp.c_str(), target.c_str(),
                      MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      return true;
    }
    const DWORD error = ::GetLastError();
    const bool busy = error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED;
    if (!busy || attempt == 4) return false;
    ::Sleep(20);
  }
}

}  // namespace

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
      if (!file && ::GetLastError() != ERROR_FILE_EXISTS) return false;
    }
    if (!file) return false;

    const bool written = write_all(file.get(), bytes) && ::FlushFileBuffers(file.get());
    file.reset();  // the move needs the handle closed
    if (written && move_over(temp, target)) return true;
    ::DeleteFileW(temp.c_str());
    return false;
  } catch (...) {
    return false;
  }
}

}  // namespace quillfen::files
