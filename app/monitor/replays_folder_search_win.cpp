/*
 * Fills the search inputs from Windows and the process environment and runs the three searches on
 * them. Each find function gathers the inputs anew and keeps nothing between calls.
 */
#include "app/monitor/replays_folder_search.h"

#include "common/environment.h"

#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>

namespace quillfen::monitor {
namespace {

std::optional<std::wstring> logged_on_user_name() {
  wchar_t buffer[257];  // UNLEN + 1
  DWORD size = 257;
  // On success size includes the terminating null, so alice gives 6 and 5 characters are kept. The
  // zero check keeps size - 1 from wrapping round.
  if (!::GetUserNameW(buffer, &size) || size == 0) return std::nullopt;
  return std::wstring(buffer, size - 1);  // size counts the terminating null
}

std::optional<std::filesystem::path> documents_folder() {
  PWSTR raw = nullptr;
  const HRESULT hr = ::SHGetKnownFolderPath(FOLDERID_Documents, 0, nullptr, &raw);
  std::optional<std::filesystem::path> folder;
  // The path takes its own copy of the text, so raw can be freed before returning.
  if (SUCCEEDED(hr) && raw != nullptr) folder = std::filesystem::path(raw);
  ::CoTaskMemFree(raw);  // owed even when the call fails
  return folder;
}

}  // namespace

ReplaysSearchInputs current_search_inputs() {
  // users_root and fixed_wg_folders keep their defaults from the struct.
  ReplaysSearchInputs in;
  in.user_name = logged_on_user_name();
  in.env_username = environment_path("USERNAME");
  in.env_userprofile = environment_path("USERPROFILE");
  in.env_localappdata = environment_path("LOCALAPPDATA");
  in.env_onedrive = environment_path("OneDrive");
  in.documents = documents_folder();
  return in;
}

std::filesystem::path find_wg_replays_dir() {
  return first_existing_directory(wg_replays_candidates(current_search_inputs()));
}

std::filesystem::path find_store_replays_dir() {
  return first_existing_directory(store_replays_candidates(current_search_inputs()));
}

std::filesystem::path find_lesta_replays_dir() {
  return first_existing_directory(lesta_replays_candidates(current_search_inputs()));
}

}  // namespace quillfen::monitor
