/*
 * Asks Windows for the program's own path to get its folder, then lists that folder first,
 * followed by what the three replays searches find.
 */
#include "app/config/paths.h"

#include "app/monitor/replays_folder_search.h"

#include <windows.h>

namespace quillfen::config {

std::filesystem::path exe_dir() {
  wchar_t buffer[MAX_PATH];  // a longer path is cut by the system, as it always was
  const DWORD length = ::GetModuleFileNameW(nullptr, buffer, MAX_PATH);
  // Zero means the call failed; the caller then gets an empty path.
  if (length == 0) return {};
  return std::filesystem::path(std::wstring(buffer, length)).parent_path();
}

std::vector<std::filesystem::path> legacy_folders() {
  std::vector<std::filesystem::path> folders{exe_dir()};
  for (auto* find : {&monitor::find_wg_replays_dir, &monitor::find_store_replays_dir,
                     &monitor::find_lesta_replays_dir}) {
    std::filesystem::path found = find();
    // A search that finds nothing returns an empty path, which is left out, so the list holds one
    // to four folders.
    if (!found.empty()) folders.push_back(std::move(found));
  }
  return folders;
}

}  // namespace quillfen::config
