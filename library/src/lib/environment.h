// Environment lookups that must keep non-ASCII values intact on every platform.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace quillfen::library {

// The variable's value as UTF-8, or nothing when it is not set.
std::optional<std::string> environment_utf8(std::string_view name);

// The variable's value as a path (wide on Windows, so nothing is lost), or nothing
// when it is not set or empty.
std::optional<std::filesystem::path> environment_path(std::string_view name);

}  // namespace quillfen::library
