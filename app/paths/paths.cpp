#include "app/paths/paths.h"

#include "common/environment.h"

#include <mutex>
#include <system_error>

namespace quillfen::paths {
namespace {

// Always the last lock taken: the log and the configuration store ask for the
// folder while holding their own locks, and nothing here takes theirs.
std::mutex cache_mutex;
std::filesystem::path cached_dir;  // guarded by cache_mutex
bool computed = false;             // guarded by cache_mutex

}  // namespace

std::filesystem::path app_data_dir_as_found() {
  auto base = environment_path("LOCALAPPDATA");
  return base ? *base / "Quillfen" : exe_dir();
}

std::filesystem::path app_data_dir() {
  std::lock_guard lock(cache_mutex);
  if (!computed) {
    std::filesystem::path dir = app_data_dir_as_found();
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);  // a failure shows at each file's open
    cached_dir = dir;
    computed = true;
  }
  return cached_dir;
}

std::vector<std::filesystem::path> legacy_folders(
    std::vector<std::filesystem::path> replays_folders) {
  std::vector<std::filesystem::path> folders{exe_dir()};
  for (std::filesystem::path& found : replays_folders) {
    if (!found.empty()) folders.push_back(std::move(found));
  }
  return folders;
}


std::filesystem::path config_path() { return app_data_dir() / "config.json"; }

std::filesystem::path log_path() { return app_data_dir() / "log.txt"; }

}  // namespace quillfen::paths
