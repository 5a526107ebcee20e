#include "app/monitor/replays_watch.h"

#include <system_error>
#include <utility>

#include "app/monitor/recording_folders.h"
#include "common/quiet_fs.h"

namespace quillfen::monitor {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// How long a listing of the replays folder that found no battle is trusted while
// its write time stands still (a safety net for file systems that do not keep that
// time for folders).
constexpr auto kRelistInterval = 5s;

}  // namespace

ReplaysWatch::ReplaysWatch(fs::path watched) : watched_(std::move(watched)) {}

bool ReplaysWatch::watches_replays_folder() const {
  return files::directory_exists(watched_) &&
         !is_recording_folder_name(files::utf8_name(watched_));
}

event::FetchKey ReplaysWatch::fetch_key() const {
  event::FetchKey key;
  if (!watches_replays_folder()) {
    key.recording = watched_;
    return key;
  }
  key.found_in_replays_folder = true;
  if (const std::optional<fs::path> active = find_active_recording_folder(watched_)) {
    key.recording = *active;
  }
  return key;
}

ReplaysWatch::Sighting ReplaysWatch::look() {
  if (!watches_replays_folder()) return {watched_, recording_present(watched_)};
  // With years of saved replays in it, even a listing of names costs a few
  // milliseconds a poll. Adding or removing a recording folder changes the replays
  // folder's write time, and a battle's writes happen inside its own folder: while
  // that time stands still, the folder found by the last listing is still the one,
  // and only its data file is looked at. A file system that keeps no such time for
  // folders is still listed every few seconds while no battle is found. A battle
  // found by the last listing needs no second look while its data file is there:
  // the game writes one battle at a time, and a new one would change the time.
  const auto now = std::chrono::steady_clock::now();
  std::error_code ec;
  const fs::file_time_type written = fs::last_write_time(watched_, ec);
  if (!ec && listing_.written == written) {
    const bool present = !listing_.active.empty() && recording_present(listing_.active);
    if (present) return {listing_.active, true};
    if (now - listing_.at < kRelistInterval) {
      return {listing_.active.empty() ? watched_ : listing_.active, false};
    }
  }
  // The time is taken before listing, so a change made during it is listed again.
  listing_ = {ec ? std::nullopt : std::optional(written), now, {}};
  ReplaysFolderScan scan = scan_replays_folder(watched_);
  if (scan.active) listing_.active = *scan.active;
  // Folders that crashed or aborted battles left behind; deleting them changes the
  // folder's time, so the next poll lists again.
  if (!scan.stale.empty()) remove_stale_recording_folders(scan.stale);
  return {scan.active ? *std::move(scan.active) : watched_, scan.present};
}

}  // namespace quillfen::monitor
