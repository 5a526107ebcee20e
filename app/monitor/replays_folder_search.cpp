/*
 * Builds an ordered list of places where a replays folder may lie for each kind of installation,
 * from the given inputs and directory listings. The candidate functions append a fixed tail to
 * each base without checking the result. first_existing_directory then takes the first entry that
 * is a directory, so the order of the push_back calls is the order of preference.
 */
#include "app/monitor/replays_folder_search.h"

#include <system_error>

namespace quillfen::monitor {
namespace {

namespace fs = std::filesystem;

fs::path with_wg_tail(fs::path base) {
  return base / "AppData" / "Local" / "wotblitz" / "DAVAProject" / "replays";
}
fs::path with_store_tail(fs::path base) { return base / "LocalState" / "DAVAProject" / "replays"; }
fs::path with_lesta_tail(fs::path base) { return base / "TanksBlitz" / "replays"; }

// The error_code overload makes a path that cannot be queried count as no folder instead of
// throwing.
bool is_folder(const fs::path& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

// The directory entries of `folder` in listing order; nothing when it cannot be read.
std::vector<fs::path> subdirectories(const fs::path& folder) {
  std::vector<fs::path> found;
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  // A failed step sets ec and ends the loop; entries collected before it are still returned.
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    std::error_code type_ec;
    if (it->is_directory(type_ec) && !type_ec) found.push_back(it->path());
  }
  return found;
}

// Package names are not matched: each subfolder gives a candidate, and those without the tail drop
// out in first_existing_directory.
void add_package_candidates(const fs::path& packages, std::vector<fs::path>& out) {
  if (!is_folder(packages)) return;
  for (const fs::path& package : subdirectories(packages)) out.push_back(with_store_tail(package));
}

}  // namespace

// The same folder may appear twice, once by user name and once from the listing. That costs only a
// second look, since the first hit wins.
std::vector<fs::path> wg_replays_candidates(const ReplaysSearchInputs& in) {
  std::vector<fs::path> out;
  if (in.user_name) out.push_back(with_wg_tail(in.users_root / *in.user_name));
  if (in.env_username) out.push_back(with_wg_tail(in.users_root / *in.env_username));
  if (in.env_userprofile) out.push_back(with_wg_tail(*in.env_userprofile));
  if (is_folder(in.users_root)) {
    for (const fs::path& entry : subdirectories(in.users_root)) out.push_back(with_wg_tail(entry));
  }
  out.insert(out.end(), in.fixed_wg_folders.begin(), in.fixed_wg_folders.end());
  return out;
}

std::vector<fs::path> store_replays_candidates(const ReplaysSearchInputs& in) {
  std::vector<fs::path> out;
  if (in.env_userprofile) {
    add_package_candidates(*in.env_userprofile / "AppData" / "Local" / "Packages", out);
  }
  if (in.env_localappdata) add_package_candidates(*in.env_localappdata / "Packages", out);
  return out;
}

std::vector<fs::path> lesta_replays_candidates(const ReplaysSearchInputs& in) {
  std::vector<fs::path> out;
  if (in.documents) out.push_back(with_lesta_tail(*in.documents));
  if (in.env_onedrive) out.push_back(with_lesta_tail(*in.env_onedrive / "Documents"));
  if (in.env_userprofile) out.push_back(with_lesta_tail(*in.env_userprofile / "Documents"));
  return out;
}

fs::path first_existing_directory(const std::vector<fs::path>& list) {
  for (const fs::path& candidate : list) {
    if (is_folder(candidate)) return candidate;
  }
  return {};
}

}  // namespace quillfen::monitor
