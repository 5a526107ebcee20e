#include "common/file_write.h"

#include "common/append_lock.h"
#include "common/owners.h"

#include <windows.h>

#include <algorithm>

namespace quillfen {

static_assert(std::is_same_v<NativeFile, HANDLE>);

bool write_all(NativeFile file, std::string_view bytes) noexcept {
  while (!bytes.empty()) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
    DWORD written = 0;
    if (!::WriteFile(file, bytes.data(), chunk, &written, nullptr) || written == 0) return false;
    bytes.remove_prefix(written);
  }
  return true;
}

bool append_to_file(const std::filesystem::path& path, std::string_view bytes) noexcept {
  try {
    std::lock_guard<std::mutex> serial(append_lock());
    // Append-only access: the system puts every write at the end of the file, even
    // when another process appended since we opened it.
    UniqueFileHandle file(::CreateFileW(path.c_str(), FILE_APPEND_DATA,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return false;
    return write_all(file.get(), bytes);
  } catch (...) {
    return false;  // the lock could not be taken
  }
}

}  // namespace quillfen
