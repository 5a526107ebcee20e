// The overlay's reads and stores of config.json. The overlay works on its own
// config path (the application's config.json in the product; another file in tests
// and the preview tool), so these take the path. Every read and every whole
// read-modify-write holds one process-wide lock; a rewrite goes to a temporary file
// in the same folder that then replaces config.json, so a reader never sees half a
// file and a crash never leaves a truncated one.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "app/minjson/value.h"

namespace quillfen::overlay {

// The parsed root of the file; nothing when it is missing, unreadable or not JSON.
std::optional<minjson::Value> read_config_root(const std::filesystem::path& path);

// Sets root member `name` to the string `value`, keeping every other member. A file
// that is missing, unreadable, not JSON or not an object is replaced as a whole.
void store_config_string(const std::filesystem::path& path, std::string_view name,
                         std::string value);

// Sets member `name` of the root's "overlay_positions" object (created when it is
// missing or not an object), keeping everything else.
void store_overlay_member(const std::filesystem::path& path, std::string_view name,
                          minjson::Value value);

}  // namespace quillfen::overlay
