#include "app/monitor/recording_folders.h"

#include <chrono>
#include <cstdlib>
#include <string>
#include <system_error>
#include <vector>

#include "app/log/log.h"
#include "app/monitor/recording_candidates.h"
#include "common/quiet_fs.h"

namespace quillfen::monitor {
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kPrefix = "recording_";
constexpr std::string_view kPrefixA = "recording___";
constexpr std::string_view kWotbEnding = ".wotbreplay";
constexpr std::string_view kMarkerA = "__.wotbreplay";
constexpr std::string_view kTbEnding = ".tbreplay";


bool is_regular(const fs::path& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

bool holds_data_file(const fs::path& folder) {
  return is_regular(folder / "data.wotreplay") || is_regular(folder / "data.replay");
}

long long now_ms() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// The recording folders of `folder` in listing order. False when listing failed
// part-way (the entries seen so far are kept).
bool list_recording_folders(const fs::path& folder, std::vector<fs::path>& out) {
  std::vector<RecordingCandidate> candidates;
  const bool complete = list_recording_candidates(folder, candidates);
  for (RecordingCandidate& candidate : candidates) {
    if (candidate.directory && is_recording_folder_name(files::utf8_name(candidate.path))) {
      out.push_back(std::move(candidate.path));
    }
  }
  return complete;
}

// The folder written closest to now: the only one that can belong to the battle
// that is loading. Nothing when `folders` is empty.
std::optional<std::size_t> freshest(const std::vector<fs::path>& folders) {
  std::optional<std::size_t> keep;
  const long long now = now_ms();
  long long best = -1;
  for (std::size_t i = 0; i < folders.size(); ++i) {
    // The distance is absolute, so a folder stamped 2 s ahead of the clock beats one written 5 s
    // ago. On a tie the first listed stays.
    const long long distance = std::llabs(last_write_ms(folders[i]) - now);
    if (best < 0 || distance < best) {
      best = distance;
      keep = i;
    }
  }
  return keep;
}

}  // namespace

bool is_recording_folder_name(std::string_view name) {
  // The marker may be followed by more text, hence find. 26 is prefix 12 + marker 13 + one
  // nickname character; the limits 22 and 20 below are built likewise.
  if (name.starts_with(kPrefixA) && name.find(kMarkerA) != std::string_view::npos &&
      name.size() >= 26) {
    return true;
  }
  if (!name.starts_with(kPrefix)) return false;
  if (name.ends_with(kWotbEnding) && name.size() >= 22) return true;
  return name.ends_with(kTbEnding) && name.size() >= 20;
}

long long last_write_ms(const fs::path& path) {
  std::error_code ec;
  const fs::file_time_type written = fs::last_write_time(path, ec);
  // Zero puts an unreadable folder as far from now as the epoch, so a folder with a recent time
  // wins over it.
  if (ec) return 0;
  using namespace std::chrono;
  const auto system = file_clock::to_sys(written);
  return duration_cast<milliseconds>(system.time_since_epoch()).count();
}

ReplaysFolderScan scan_replays_folder(const fs::path& replays_folder) {
  ReplaysFolderScan scan;
  if (replays_folder.empty()) return scan;
  // One listing: the folder itself not being one ends it as well.
  std::vector<fs::path> folders;
  const bool complete = list_recording_folders(replays_folder, folders);
  const std::optional<std::size_t> keep = freshest(folders);
  if (!keep) return scan;
  // Copied before the loop below moves the other paths out of folders. An active folder may still
  // hold no data file, which leaves present false.
  scan.active = folders[*keep];
  scan.present = holds_data_file(folders[*keep]);
  // A listing cut short may have missed the freshest folder: nothing is called
  // stale on its word.
  if (!complete) return scan;
  for (std::size_t i = 0; i < folders.size(); ++i) {
    if (i != *keep) scan.stale.push_back(std::move(folders[i]));
  }
  return scan;
}

void remove_stale_recording_folders(const std::vector<fs::path>& stale) {
  for (const fs::path& folder : stale) {
    logging::log_to_file(L"Cleanup extra recording folder: deleting '" + folder.wstring() + L"'");
    std::error_code ec;
    fs::remove_all(folder, ec);
  }
}

std::optional<fs::path> find_active_recording_folder(const fs::path& replays_folder) {
  return scan_replays_folder(replays_folder).active;
}

bool recording_present(const fs::path& watched) {
  std::error_code ec;
  if (!fs::is_directory(watched, ec)) return is_regular(watched);
  if (is_recording_folder_name(files::utf8_name(watched))) return holds_data_file(watched);
  return scan_replays_folder(watched).present;
}

}  // namespace quillfen::monitor
