#include "app/config/config_store.h"

#include "app/config/file_io.h"
#include "app/config/log.h"
#include "app/config/paths.h"
#include "app/minjson/dump.h"
#include "app/minjson/parse.h"

#include <mutex>
#include <utility>

namespace quillfen::config {
namespace {

// The configuration lock. Nothing done under it logs or takes another lock of ours
// except the application folder's (always last).
std::mutex config_mutex;

std::optional<minjson::Value> parse_root(const std::filesystem::path& file) {
  std::optional<std::string> bytes = read_whole_file(file);
  if (!bytes) return std::nullopt;
  std::optional<minjson::Value> root = minjson::parse(*bytes);
  if (!root || !root->is_object()) return std::nullopt;
  return root;
}

// The whole read-modify-write of one member, under the lock.
template <typename Change>
bool rewrite(const std::filesystem::path& file, Change&& change) {
  bool stored = false;
  {
    std::lock_guard lock(config_mutex);
    minjson::Value root = parse_root(file).value_or(minjson::Value(minjson::Object{}));
    std::forward<Change>(change)(root);
    std::string bytes;
    minjson::dump_settings(root, bytes, 0);
    stored = replace_file(file, bytes);
  }
  if (!stored) {
    try {
      log_to_file(L"config.json could not be written: " + file.wstring());
    } catch (...) {
      // A name that does not convert only costs the log line.
    }
  }
  return stored;
}

}  // namespace

std::optional<minjson::Value> read_config_root(const std::filesystem::path& file) {
  std::lock_guard lock(config_mutex);
  return parse_root(file);
}

std::optional<minjson::Value> read_config_root() { return read_config_root(config_path()); }

std::optional<std::string> read_config_string(const std::filesystem::path& file,
                                              std::string_view name) {
  std::optional<minjson::Value> root = read_config_root(file);
  if (!root) return std::nullopt;
  const std::string* text = root->find_string(name);
  if (text == nullptr) return std::nullopt;
  return *text;
}

std::optional<std::string> read_config_string(std::string_view name) {
  return read_config_string(config_path(), name);
}

bool has_language_setting() { return read_config_string("lang").has_value(); }

bool write_config_string(const std::filesystem::path& file, std::string_view name,
                         std::string_view value) {
  return rewrite(file, [&](minjson::Value& root) {
    root.set(std::string(name), minjson::Value(std::string(value)));
  });
}

bool write_config_string(std::string_view name, std::string_view value) {
  return write_config_string(config_path(), name, value);
}

bool write_overlay_member(const std::filesystem::path& file, std::string_view name,
                          minjson::Value value) {
  return rewrite(file, [&](minjson::Value& root) {
    minjson::Value positions(minjson::Object{});
    if (const minjson::Object* old = root.find_object("overlay_positions")) positions = *old;
    positions.set(std::string(name), std::move(value));
    root.set("overlay_positions", std::move(positions));
  });
}

bool write_overlay_member(std::string_view name, minjson::Value value) {
  return write_overlay_member(config_path(), name, std::move(value));
}

}  // namespace quillfen::config
