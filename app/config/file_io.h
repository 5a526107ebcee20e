// File operations for files that other code (and other processes) use while we do:
// the log, which the export library appends to as well (appends: common/file_write.h),
// and config.json, which several threads read and rewrite.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace quillfen::config {

// Creates `path` or cuts it to zero bytes. False when it cannot be opened.
bool truncate_file(const std::filesystem::path& path);

// The whole file as bytes; nothing when it cannot be opened or read.
std::optional<std::string> read_whole_file(const std::filesystem::path& path);

// Writes `bytes` to a temporary file beside `path`, flushes it to disk and moves it
// over `path` in one step, so readers see either the old or the new content and a
// crash or a full disk never leaves a truncated file. On failure `path` is left
// as it was, the temporary file is removed, and the result is false.
bool replace_file(const std::filesystem::path& path, std::string_view bytes);

}  // namespace quillfen::config
