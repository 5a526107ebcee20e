// The process's environment variables, read without losing non-ASCII text: on
// Windows through the wide API (the C runtime's narrow copy goes through the ANSI
// code page), elsewhere as the bytes the C runtime holds.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace quillfen {

// The value of `name` (ASCII) as UTF-8; a lone surrogate on Windows becomes
// U+FFFD. Nothing when the variable is not set; a variable set to the empty
// string gives an empty string, so a setting can be switched off.
std::optional<std::string> environment_utf8(std::string_view name);

// The value of `name` (ASCII) as a path, wide on Windows so that nothing is lost.
// Nothing when the variable is not set or empty: an empty base folder would
// otherwise turn into the current directory.
std::optional<std::filesystem::path> environment_path(std::string_view name);

}  // namespace quillfen
