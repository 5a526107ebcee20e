#include "app/paths/file_io.h"

#include "common/file_write.h"
#include "common/owners.h"

#include <windows.h>

namespace quillfen::paths {
namespace {

constexpr DWORD share_all = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

}  // namespace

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
    if (read == 0) break;
    bytes.append(buffer, read);
  }
  return bytes;
}

}  // namespace quillfen::paths
