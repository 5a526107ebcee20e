// Environment variables of the running process, read without loss of non-ASCII text.
#pragma once

#include <filesystem>
#include <optional>

namespace quillfen::config {

// The value of the variable `name` (ASCII) as a path: wide on Windows, bytes
// elsewhere. Nothing when the variable is not set, cannot be read or is empty; an
// empty value would otherwise turn a base folder into the current directory.
std::optional<std::filesystem::path> environment_path(const char* name);

}  // namespace quillfen::config
