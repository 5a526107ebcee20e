#include "app/config/config_store.h"

#include "app/paths/file_io.h"
#include "app/log/log.h"
#include "app/log/log_output.h"
#include "app/paths/paths.h"
#include "app/minjson/dump.h"
#include "app/minjson/parse.h"

#include <cstdio>
#include <mutex>
#include <system_error>
#include <utility>

namespace quillfen::config {
namespace {

// The configuration lock. Nothing done under it logs or takes another lock of ours
// except the application folder's (always last).
std::mutex config_mutex;

// What a read of the file found. Only a missing file and a readable one may be
// rewritten: anything else holds settings we could not see, and a rewrite would
// replace them by the one member being written.
struct LoadedConfig {
  enum class State { missing, readable, unreadable } state = State::missing;
  minjson::Value root{minjson::Object{}};  // the settings when readable
};

bool file_missing(const std::filesystem::path& file) {
  std::error_code ec;
  return std::filesystem::symlink_status(file, ec).type() == std::filesystem::file_type::not_found;
}

LoadedConfig load(const std::filesystem::path& file) {
  using State = LoadedConfig::State;
  std::optional<std::string> bytes = paths::read_whole_file(file);
  if (!bytes) return {file_missing(file) ? State::missing : State::unreadable, {}};
  std::optional<minjson::Value> root = parse_settings_text(*bytes);
  if (!root) return {State::unreadable, {}};
  return {State::readable, std::move(*root)};
}

std::optional<minjson::Value> parse_root(const std::filesystem::path& file) {
  LoadedConfig loaded = load(file);
  if (loaded.state != LoadedConfig::State::readable) return std::nullopt;
  return std::move(loaded.root);
}

void log_path_line(std::wstring_view what, const std::filesystem::path& file) noexcept {
  try {
    logging::log_to_file(std::wstring(what) + file.wstring());
  } catch (...) {
    // A name that does not convert only costs the log line.
  }
}

// The whole read-modify-write of one member, under the lock.
template <typename Change>
bool rewrite(const std::filesystem::path& file, Change&& change) {
  bool stored = false;
  bool refused = false;
  {
    std::lock_guard lock(config_mutex);
    LoadedConfig loaded = load(file);
    if (loaded.state == LoadedConfig::State::unreadable) {
      refused = true;
    } else {
      std::forward<Change>(change)(loaded.root);
      std::string bytes;
      minjson::dump_settings(loaded.root, bytes, 0);
      stored = paths::replace_file(file, bytes);
    }
  }
  if (refused) {
    log_path_line(L"config.json could not be read and is left as it is: ", file);
  } else if (!stored) {
    log_path_line(L"config.json could not be written: ", file);
  }
  return stored;
}

}  // namespace

std::optional<minjson::Value> parse_settings_text(std::string_view bytes) {
  // Notepad and PowerShell 5 save UTF-8 with a byte order mark.
  constexpr std::string_view bom = "\xEF\xBB\xBF";
  if (bytes.starts_with(bom)) bytes.remove_prefix(bom.size());
  // An empty file holds no settings to lose; it reads as an empty one.
  if (bytes.find_first_not_of(" \t\r\n") == std::string_view::npos) {
    return minjson::Value(minjson::Object{});
  }
  std::optional<minjson::Value> root = minjson::parse(bytes);
  if (!root || !root->is_object()) return std::nullopt;
  return root;
}

std::optional<std::filesystem::path> keep_unreadable_config(const std::filesystem::path& file,
                                                            std::string_view date) {
  std::optional<std::filesystem::path> kept;
  {
    std::lock_guard lock(config_mutex);
    std::optional<std::string> bytes = paths::read_whole_file(file);
    // A file we cannot open now (locked by an editor, say) is not judged by its
    // contents; the writers leave it alone all the same.
    if (!bytes || parse_settings_text(*bytes)) return std::nullopt;
    const std::string stem = "config.broken-" + std::string(date);
    for (int n = 1; n < 100 && !kept; ++n) {
      std::filesystem::path candidate =
          file.parent_path() / (stem + (n == 1 ? "" : "-" + std::to_string(n)) + ".json");
      if (!file_missing(candidate)) continue;
      std::error_code ec;
      std::filesystem::rename(file, candidate, ec);
      if (ec) break;
      kept = std::move(candidate);
    }
  }
  if (kept) {
    log_path_line(L"config.json could not be read; kept as ", *kept);
  } else {
    log_path_line(L"config.json could not be read nor kept aside: ", file);
  }
  return kept;
}

std::optional<std::filesystem::path> keep_unreadable_config() {
  const logging::LocalTime now = logging::local_time_now();
  char date[16];
  std::snprintf(date, sizeof date, "%04u-%02u-%02u", now.year % 10000, now.month % 100,
                now.day % 100);
  return keep_unreadable_config(paths::config_path(), date);
}

std::optional<minjson::Value> read_config_root(const std::filesystem::path& file) {
  std::lock_guard lock(config_mutex);
  return parse_root(file);
}

std::optional<minjson::Value> read_config_root() { return read_config_root(paths::config_path()); }

std::optional<std::string> read_config_string(const std::filesystem::path& file,
                                              std::string_view name) {
  std::optional<minjson::Value> root = read_config_root(file);
  if (!root) return std::nullopt;
  const std::string* text = root->find_string(name);
  if (text == nullptr) return std::nullopt;
  return *text;
}

std::optional<std::string> read_config_string(std::string_view name) {
  return read_config_string(paths::config_path(), name);
}

bool has_language_setting() { return read_config_string("lang").has_value(); }

bool write_config_string(const std::filesystem::path& file, std::string_view name,
                         std::string_view value) {
  return rewrite(file, [&](minjson::Value& root) {
    root.set(std::string(name), minjson::Value(std::string(value)));
  });
}

bool write_config_string(std::string_view name, std::string_view value) {
  return write_config_string(paths::config_path(), name, value);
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
  return write_overlay_member(paths::config_path(), name, std::move(value));
}

}  // namespace quillfen::config
