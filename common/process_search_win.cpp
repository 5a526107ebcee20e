#include "common/process_search.h"

#include <windows.h>

#include <tlhelp32.h>

#include <string>

#include "common/owners.h"

namespace quillfen {

std::optional<std::uint32_t> find_process(std::wstring_view exe_name) {
  const std::wstring name(exe_name);
  // Toolhelp reports failure as INVALID_HANDLE_VALUE, like CreateFileW.
  UniqueFileHandle snapshot(::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  if (!snapshot) return std::nullopt;
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof(entry);
  std::optional<std::uint32_t> found;
  for (BOOL ok = ::Process32FirstW(snapshot.get(), &entry); ok;
       ok = ::Process32NextW(snapshot.get(), &entry)) {
    // The list runs from the oldest: the last match is the newest.
    if (::_wcsicmp(entry.szExeFile, name.c_str()) == 0) found = entry.th32ProcessID;
  }
  return found;
}

}  // namespace quillfen
