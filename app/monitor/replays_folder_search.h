// Where each kind of game installation keeps its "replays" folder. The searches only
// look: they create, change and report nothing.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace quillfen::monitor {

// Everything outside the file system that the searches depend on. Each optional is
// empty when its source failed or is unset; such a source adds no candidate.
struct ReplaysSearchInputs {
  std::optional<std::wstring> user_name;                // GetUserNameW
  std::optional<std::filesystem::path> env_username;    // USERNAME
  std::optional<std::filesystem::path> env_userprofile; // USERPROFILE
  std::optional<std::filesystem::path> env_localappdata;// LOCALAPPDATA
  std::optional<std::filesystem::path> env_onedrive;    // OneDrive
  std::optional<std::filesystem::path> documents;       // the known folder Documents
  std::filesystem::path users_root{L"C:\\Users"};
  std::vector<std::filesystem::path> fixed_wg_folders{
      L"C:\\Games\\wotblitz\\DAVAProject\\replays",
      L"D:\\Games\\wotblitz\\DAVAProject\\replays"};
};

// The inputs of the running process (Windows build only).
ReplaysSearchInputs current_search_inputs();

// Candidate folders in the order they are tried. Listing a folder (the users root,
// a Packages folder) happens here; an entry whose type cannot be read is skipped.
std::vector<std::filesystem::path> wg_replays_candidates(const ReplaysSearchInputs& in);
std::vector<std::filesystem::path> store_replays_candidates(const ReplaysSearchInputs& in);
std::vector<std::filesystem::path> lesta_replays_candidates(const ReplaysSearchInputs& in);

// The first candidate that exists and is a directory, or an empty path.
std::filesystem::path first_existing_directory(const std::vector<std::filesystem::path>& list);

// The searches for client types 1 (Steam / Wargaming Game Center), 2 (Microsoft
// Store) and 3 (Lesta Game Center) on this machine; empty when nothing was found.
// Windows build only.
std::filesystem::path find_wg_replays_dir();
std::filesystem::path find_store_replays_dir();
std::filesystem::path find_lesta_replays_dir();

}  // namespace quillfen::monitor
