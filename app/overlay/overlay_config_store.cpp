/*
 * Runs each store as one cycle under a mutex: parse the file, let a callback edit the parsed root,
 * then serialise the whole root and swap it in. The two store functions supply only that callback,
 * while a plain read takes the same mutex and stops after parsing. The mutex is not recursive, so
 * a callback must not call the public functions. A failed write is not reported to the caller.
 */
#include "app/overlay/overlay_config_store.h"

#include <fstream>
#include <functional>
#include <mutex>
#include <system_error>

#include "app/minjson/minjson.h"

namespace quillfen::overlay {

namespace fs = std::filesystem;

namespace {

std::mutex& config_lock() {
  static std::mutex lock;
  return lock;
}

std::optional<std::string> read_bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

std::optional<minjson::Value> parse_file(const fs::path& path) {
  const std::optional<std::string> bytes = read_bytes(path);
  if (!bytes) return std::nullopt;
  return minjson::parse(*bytes);
}

// Writes beside the target and moves over it; on any failure the old file stays.
void replace_file(const fs::path& path, const std::string& bytes) {
  fs::path temporary = path;
  temporary += L".tmp";
  {
    // The inner scope closes this stream before the rename, which Windows would refuse while the
    // file is open here.
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) return;
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    if (!out) {
      out.close();
      std::error_code ec;
      fs::remove(temporary, ec);
      return;
    }
  }
  std::error_code ec;
  fs::rename(temporary, path, ec);
  if (ec) fs::remove(temporary, ec);
}

void modify(const fs::path& path, const std::function<void(minjson::Value&)>& change) {
  std::lock_guard<std::mutex> lock(config_lock());
  // Stays an empty object unless the file parses to an object, so the callback can set members
  // without checking the type.
  minjson::Value root{minjson::Object{}};
  if (std::optional<minjson::Value> stored = parse_file(path); stored && stored->is_object()) {
    root = std::move(*stored);
  }
  change(root);
  std::string bytes;
  minjson::dump_settings(root, bytes, 0);
  replace_file(path, bytes);
}

}  // namespace

std::optional<minjson::Value> read_config_root(const fs::path& path) {
  std::lock_guard<std::mutex> lock(config_lock());
  return parse_file(path);
}

void store_config_string(const fs::path& path, std::string_view name, std::string value) {
  modify(path, [&](minjson::Value& root) {
    root.set(std::string(name), minjson::Value(std::move(value)));
  });
}

void store_overlay_member(const fs::path& path, std::string_view name, minjson::Value value) {
  modify(path, [&](minjson::Value& root) {
    minjson::Value positions{minjson::Object{}};
    if (const minjson::Value* old = root.find("overlay_positions"); old && old->is_object()) {
      // Copies the old object because find gives only a const pointer into root; the edited copy
      // then replaces the member.
      positions = *old;
    }
    positions.set(std::string(name), std::move(value));
    root.set("overlay_positions", std::move(positions));
  });
}

}  // namespace quillfen::overlay
