#include "library/src/commands/export_players/file_replace.h"

#include "common/owners.h"

#include <windows.h>

#include <algorithm>
#include <string>

namespace quillfen::export_players {
namespace {

bool write_all(HANDLE file, std::string_view bytes) {
  while (!bytes.empty()) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
    DWORD written = 0;
    if (!::WriteFile(file, bytes.data(), chunk, &written, nullptr) || written == 0) return false;
    bytes.remove_prefix(written);
  }
  return true;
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
