#include "common/environment.h"

#include "common/utf16.h"

#include <windows.h>

#include <vector>

namespace quillfen {
namespace {

std::optional<std::wstring> environment_wide(std::string_view name) {
  const std::wstring wide_name(name.begin(), name.end());  // our names are ASCII
  // Another thread may change the value between the size query and the read;
  // a value that grew in between is asked for again.
  for (int attempt = 0; attempt < 4; ++attempt) {
    ::SetLastError(ERROR_SUCCESS);
    const DWORD size = ::GetEnvironmentVariableW(wide_name.c_str(), nullptr, 0);
    if (size == 0) {
      if (::GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
      return std::wstring();
    }
    std::vector<wchar_t> buffer(size);
    ::SetLastError(ERROR_SUCCESS);
    const DWORD written = ::GetEnvironmentVariableW(wide_name.c_str(), buffer.data(), size);
    if (written == 0) {
      // An empty value reports zero characters too, without an error.
      if (::GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
      return std::wstring();
    }
    if (written < size) return std::wstring(buffer.data(), written);
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> environment_utf8(std::string_view name) {
  const auto wide = environment_wide(name);
  if (!wide) return std::nullopt;
  return unicode::utf16_to_utf8(std::wstring_view(*wide), unicode::LoneSurrogates::replace);
}

std::optional<std::filesystem::path> environment_path(std::string_view name) {
  auto wide = environment_wide(name);
  if (!wide || wide->empty()) return std::nullopt;
  return std::filesystem::path(std::move(*wide));
}

}  // namespace quillfen
