#include "app/paths/paths.h"

#include <windows.h>

namespace quillfen::paths {

std::filesystem::path exe_dir() {
  wchar_t buffer[MAX_PATH];  // a longer path is cut by the system, as it always was
  const DWORD length = ::GetModuleFileNameW(nullptr, buffer, MAX_PATH);
  if (length == 0) return {};
  return std::filesystem::path(std::wstring(buffer, length)).parent_path();
}

}  // namespace quillfen::paths
