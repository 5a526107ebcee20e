#include "app/config/file_io.h"

#include "common/append_lock.h"
#include "common/owners.h"

#include <windows.h>

#include <algorithm>
#include <limits>

namespace quillfen::config {
namespace {

// Lets others read, write, rename or delete the file while our handle is open; without it such
// opens would fail with a sharing violation.
constexpr DWORD share_all = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

bool write_all(HANDLE file, std::string_view bytes) {
  while (!bytes.empty()) {
    const DWORD chunk = static_cast<DWORD>(
        std::min<std::size_t>(bytes.size(), std::numeric_limits<DWORD>::max() / 2));
    DWORD written = 0;
    if (!::WriteFile(file, bytes.data(), chunk, &written, nullptr) || written == 0) return false;
    bytes.remove_prefix(written);
  }
  return true;
}

}  // namespace

bool append_to_file(const std::filesystem::path& path, std::string_view bytes) {
  std::lock_guard<std::mutex> serial(append_lock());
  // Append-only access: the system puts every write at the end of the file, even
  // when another process appended since we opened it.
  UniqueFileHandle file(::CreateFileW(path.c_str(), FILE_APPEND_DATA, share_all, nullptr,
                                      OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return false;
  return write_all(file.get(), bytes);
}

bool truncate_file(const std::filesystem::path& path) {
  UniqueFileHandle file(::CreateFileW(path.c_str(), GENERIC_WRITE, share_all, nullptr,
                                      CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  return file.valid();
}

std::optional<std::string> read_whole_file(const std::filesystem::path& path) {
  UniqueFileHandle file(::CreateFileW(path.c_str(), GENERIC_READ, share_all, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return std::nullopt;
  std::string bytes;
  char buffer[64 * 1024];
  for (;;) {
    DWORD read = 0;
    if (!::ReadFile(file.get(), buffer, sizeof buffer, &read, nullptr)) return std::nullopt;
    // A successful read of zero bytes marks the end.
    if (read == 0) break;
    bytes.append(buffer, read);
  }
  return bytes;
}

}  // namespace quillfen::config
