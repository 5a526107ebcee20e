/*
 * Reads variables through the wide Windows API, then converts them to UTF-8 or wraps them as a
 * path. Both public functions share one lookup but differ on an empty value: environment_utf8
 * returns an empty string, environment_path nothing.
 */
#include "library/src/lib/environment.h"

#include <windows.h>

#include <vector>

namespace quillfen::library {
namespace {

std::optional<std::wstring> environment_wide(std::string_view name) {
  const std::wstring wide_name(name.begin(), name.end());  // our names are ASCII
  // This size counts the terminating null, while the second call returns the length without it. A
  // written count equal to or above the size therefore means that the value has grown.
  DWORD size = ::GetEnvironmentVariableW(wide_name.c_str(), nullptr, 0);
  if (size == 0) return std::nullopt;
  std::vector<wchar_t> buffer(size);
  DWORD written = ::GetEnvironmentVariableW(wide_name.c_str(), buffer.data(), size);
  if (written == 0 || written >= size) {
    // Empty value, or the variable changed between the two calls.
    if (written == 0 && ::GetLastError() != ERROR_ENVVAR_NOT_FOUND) return std::wstring();
    return std::nullopt;
  }
  return std::wstring(buffer.data(), written);
}

}  // namespace

std::optional<std::string> environment_utf8(std::string_view name) {
  auto wide = environment_wide(name);
  if (!wide) return std::nullopt;
  // WideCharToMultiByte fails on a length of 0, so an empty value is answered here.
  if (wide->empty()) return std::string();
  // The first call only measures; with an explicit length no terminator is counted.
  int bytes = ::WideCharToMultiByte(CP_UTF8, 0, wide->data(), static_cast<int>(wide->size()),
                                    nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(bytes), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, wide->data(), static_cast<int>(wide->size()), out.data(),
                        bytes, nullptr, nullptr);
  return out;
}

std::optional<std::filesystem::path> environment_path(std::string_view name) {
  auto wide = environment_wide(name);
  if (!wide || wide->empty()) return std::nullopt;
  return std::filesystem::path(*wide);
}

}  // namespace quillfen::library
