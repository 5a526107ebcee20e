/*
 * Opens the file for each record with append access only, so Windows places the write at the
 * current end of the file.
 */
#include "library/src/lib/append_file.h"

#include "common/append_lock.h"
#include "common/owners.h"

#include <windows.h>

namespace quillfen::library {

bool append_to_file(const std::filesystem::path& file, std::string_view bytes) noexcept {
  // Held over both the open and the write. Being declared before the handle, it is released only
  // after the file is closed.
  std::lock_guard<std::mutex> serial(append_lock());
  // Full sharing: the front end may hold log.txt open at the same moment.
  UniqueFileHandle handle(::CreateFileW(file.c_str(), FILE_APPEND_DATA,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!handle) return false;
  DWORD written = 0;
  return ::WriteFile(handle.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written,
                     nullptr) != FALSE &&
         written == bytes.size();
}

}  // namespace quillfen::library
