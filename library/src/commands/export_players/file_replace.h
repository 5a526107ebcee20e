// Replacing a file that other code may read at any moment (the overlay polls the
// players file): the bytes go to a fresh temporary file in the target's folder,
// which is flushed, closed and then moved over the target in one rename.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace quillfen::export_players {

// Writes `bytes` to `target`, replacing an existing file. On any failure the
// temporary file is removed and `target` is left exactly as it was. The target's
// folder must exist. Never throws.
[[nodiscard]] bool replace_file(const std::filesystem::path& target,
                                std::string_view bytes) noexcept;

// A short suffix that makes the temporary name unique among concurrent writers
// (".<8 hex digits>.tmp"); exposed for the platform files only.
std::string temporary_suffix();

}  // namespace quillfen::export_players
