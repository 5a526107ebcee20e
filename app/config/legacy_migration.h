// The one-time move of config.json and log.txt from where older versions kept them.
#pragma once

#include <filesystem>
#include <span>

namespace quillfen::config {

// For config.json, then log.txt: when `app_dir` has no entry of that name, the
// first of `legacy_folders` that has one of ours gives it up (a config.json whose
// members are all settings of this program; a log.txt of our line format). A file
// of that name that is not recognisably ours is another program's and is never
// touched. The one found is renamed into `app_dir`, or, when the rename fails
// (another volume, say), copied and then deleted. A copy that cannot be completed
// removes its partial target and leaves the legacy file where it was. Later folders
// are never looked at for a name once one folder had one of ours. Reports nothing: it runs before the log may be used.
void migrate_legacy_files(const std::filesystem::path& app_dir,
                          std::span<const std::filesystem::path> legacy_folders);

}  // namespace quillfen::config
