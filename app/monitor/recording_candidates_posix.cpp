/*
 * Walks the folder with the standard directory iterator and filters the names itself, so an entry
 * counts in the tally whether or not its name matches.
 */
#include "app/monitor/recording_candidates.h"

#include <string>
#include <system_error>

namespace quillfen::monitor {

bool list_recording_candidates(const std::filesystem::path& folder,
                               std::vector<RecordingCandidate>& out) {
  std::error_code ec;
  std::filesystem::directory_iterator it(folder, ec);
  recording_listing_tally.listings.fetch_add(1, std::memory_order_relaxed);
  for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
    recording_listing_tally.entries.fetch_add(1, std::memory_order_relaxed);
    if (!it->path().filename().native().starts_with("recording_")) continue;
    // A separate code keeps a failed type query from ending the loop through ec; that entry is
    // listed as not a directory.
    std::error_code type_ec;
    const bool directory = it->is_directory(type_ec) && !type_ec;
    out.push_back({it->path(), directory});
  }
  return !ec;
}

}  // namespace quillfen::monitor
