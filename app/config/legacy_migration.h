// The one-time move of config.json and log.txt from where older versions kept them.
#pragma once

#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

namespace quillfen::config {

// For config.json, then log.txt: when `app_dir` has no entry of that name, the
// first of `legacy_folders` that has one of ours gives it up (a config.json whose
// members are all settings of this program; a log.txt of our line format). A file
// of that name that is not recognisably ours is another program's and is never
// touched. The one found is renamed into `app_dir`, or, when the rename fails
// (another volume, say), copied and then deleted. A copy that cannot be completed
// removes its partial target and leaves the legacy file where it was. Later folders
// are never looked at for a name once one folder had one of ours. Reports nothing: it runs before the log may be used.
// Settings of ours: an object (after an optional byte order mark) whose every member
// is one this program writes. Other programs keep a config.json too, often beside
// their exe in Downloads.
bool is_our_settings_file(std::string_view bytes);

// A log of ours: it opens with a "[hh:mm:ss] " line, and every whole line of its
// first 64 KiB is one of ours or the export library's ("[tank_db] " and the like).
// An empty file is nobody's in particular.
bool is_our_log_file(std::string_view bytes);

void migrate_legacy_files(const std::filesystem::path& app_dir,
                          std::span<const std::filesystem::path> legacy_folders);

// The start-up step: migrate_legacy_files into app_data_dir() from `legacy_folders`
// (paths.h). The program's first step, before anything reads its settings or
// writes its log.
void move_legacy_files(const std::vector<std::filesystem::path>& legacy_folders);

}  // namespace quillfen::config
