// config.json: the front end's only persistent settings. Nothing is cached: every
// read parses the file, every write rewrites the whole file (read, modify, write).
// One process-wide lock covers each read and each whole read-modify-write, so
// writers on different threads lose none of each other's members and no reader
// sees a half-written file. A rewrite goes to a temporary file in the same folder
// that is then moved over config.json, so a crash or a full disk leaves the old
// file rather than a truncated one.
//
// Every function has a form for the application's own config.json (config_path())
// and one for an explicit file, for callers that were handed a path.
#pragma once

#include "app/minjson/value.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace quillfen::config {

// The settings of a config.json's bytes: a root object, after a UTF-8 byte order
// mark if there is one. A file of blanks alone reads as an empty object. Nothing
// for anything else, including what the JSON reader refuses (a number in exponent
// form or beyond a double, a trailing comma, a cut-off file).
std::optional<minjson::Value> parse_settings_text(std::string_view bytes);

// At start: a config.json that exists but holds no readable settings is moved
// aside to config.broken-<date>.json in its folder (-2, -3 ... when that name is
// taken), so that the program starts with the defaults and the player's file is
// kept. The new path; nothing when there was nothing to keep or the move failed
// (the file then stays, and no writer replaces it).
std::optional<std::filesystem::path> keep_unreadable_config(const std::filesystem::path& file,
                                                            std::string_view date);
// The application's config.json, with today's local date "yyyy-mm-dd".
std::optional<std::filesystem::path> keep_unreadable_config();

// The root object of the file; nothing when the file cannot be read, does not
// parse, or its root is not an object.
std::optional<minjson::Value> read_config_root();
std::optional<minjson::Value> read_config_root(const std::filesystem::path& file);

// The member `name` of the root when it is a JSON string; nothing otherwise (no
// file, not JSON, not an object, no such member, another kind of value).
std::optional<std::string> read_config_string(std::string_view name);
std::optional<std::string> read_config_string(const std::filesystem::path& file,
                                              std::string_view name);

// True when the root holds `lang` as a JSON string of any content.
bool has_language_setting();

// Sets the root member `name` to the JSON string `value`, keeping every other
// member. A missing file is created. A file that exists but cannot be read, or
// holds no readable settings, is never replaced: it may hold the player's settings
// in a form we do not take. False (and a line in log.txt) when the file was not
// written; the setting then applies to this run only.
bool write_config_string(std::string_view name, std::string_view value);
bool write_config_string(const std::filesystem::path& file, std::string_view name,
                         std::string_view value);

// The same for the member `name` of the root's `overlay_positions` object, which is
// created (or replaces a member of another kind) when needed.
bool write_overlay_member(std::string_view name, minjson::Value value);
bool write_overlay_member(const std::filesystem::path& file, std::string_view name,
                          minjson::Value value);

}  // namespace quillfen::config
