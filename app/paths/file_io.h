// File operations for files that other code (and other processes) use while we do:
// the log, which the export library appends to as well (appends: common/file_write.h),
// and config.json, which several threads read and rewrite.
#pragma once

#include "common/file_replace.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace quillfen::paths {

// Creates `path` or cuts it to zero bytes. False when it cannot be opened.
bool truncate_file(const std::filesystem::path& path);

// The whole file as bytes; nothing when it cannot be opened or read.
std::optional<std::string> read_whole_file(const std::filesystem::path& path);

// The atomic replace of every file the program rewrites (common/file_replace.h).
using files::replace_file;

}  // namespace quillfen::paths
