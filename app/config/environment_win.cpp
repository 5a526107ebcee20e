#include "app/config/environment.h"

#include <windows.h>

#include <string>
#include <vector>

namespace quillfen::config {

std::optional<std::filesystem::path> environment_path(const char* name) {
  std::wstring wide_name;
  for (const char* c = name; *c != '\0'; ++c) wide_name.push_back(static_cast<wchar_t>(*c));
  // The value may change between the size query and the read; retry a few times.
  for (int attempt = 0; attempt < 4; ++attempt) {
    const DWORD size = ::GetEnvironmentVariableW(wide_name.c_str(), nullptr, 0);
    if (size == 0) return std::nullopt;
    std::vector<wchar_t> buffer(size);
    const DWORD written = ::GetEnvironmentVariableW(wide_name.c_str(), buffer.data(), size);
    if (written == 0) return std::nullopt;
    if (written < size) return std::filesystem::path(std::wstring(buffer.data(), written));
  }
  return std::nullopt;
}

}  // namespace quillfen::config
