// Replacing a file that other code may read at any moment (the players file, which
// the export writes and the battle session rewrites and reads; config.json, which
// several threads rewrite): the bytes go to a fresh temporary file in the target's
// folder, which is flushed, closed and then moved over the target in one rename.
// The one routine for both.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace quillfen::files {

// Writes `bytes` to `target`, replacing an existing file. On any failure the
// temporary file is removed and `target` is left exactly as it was. The target's
// folder must exist. On Windows a target that a scanner or indexer holds open for a
// moment is tried again for about 100 ms before the write is given up. Never throws.
[[nodiscard]] bool replace_file(const std::filesystem::path& target,
                                std::string_view bytes) noexcept;

// A short suffix that makes the temporary name unique among concurrent writers
// (".<8 hex digits>.tmp"); exposed for the platform files only.
std::string temporary_suffix();

}  // namespace quillfen::files
