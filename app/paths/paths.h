// Where the front end keeps its own files. All paths are wide on Windows.
#pragma once

#include <filesystem>
#include <vector>

namespace quillfen::paths {

// The application data folder: %LOCALAPPDATA%\Quillfen, or the executable's folder
// when LOCALAPPDATA is not set. The first call in a process computes it and creates
// it (failure ignored) under one lock, so no caller sees a half-computed folder.
// Later calls return the cached value. Safe from any thread; never calls the log.
std::filesystem::path app_data_dir();

// The folder app_data_dir settles on, worked out without creating it or moving any
// file into it: for a copy of the program that must leave every file as it is.
std::filesystem::path app_data_dir_as_found();

// The folder of the running executable, without a trailing separator (a drive root
// keeps its own). Not cached.
std::filesystem::path exe_dir();

// app_data_dir() / "config.json".
std::filesystem::path config_path();

// app_data_dir() / "log.txt".
std::filesystem::path log_path();

// Folders where older versions kept config.json and log.txt, in the order they are
// searched: the executable's folder, then `replays_folders` (the game's, which the
// caller finds).
std::vector<std::filesystem::path> legacy_folders(
    std::vector<std::filesystem::path> replays_folders = {});


}  // namespace quillfen::paths
