// Listing the replays folder for recording folders. A player's replays folder holds
// years of saved replays, and it is listed at every poll during a battle: only the
// names that can be a recording folder's are read, with their type, and no other
// entry costs anything (Windows filters the names itself, and hands the type over
// with each name).
#pragma once

#include <atomic>
#include <filesystem>
#include <vector>

namespace quillfen::monitor {

struct RecordingCandidate {
  std::filesystem::path path;
  bool directory = false;
};

// The entries of `folder` whose names begin with "recording_" (letter case as the
// file system compares it), in listing order. False when the folder could not be
// listed or the listing broke off (the entries seen so far are kept).
bool list_recording_candidates(const std::filesystem::path& folder,
                               std::vector<RecordingCandidate>& out);

// What the listings above have read since the start, over all threads: how many
// listings were made and how many entries the file system handed over. Lets a test
// see that a poll reads a handful of entries of a folder of thousands.
struct ListingTally {
  std::atomic<long long> listings{0};
  std::atomic<long long> entries{0};
};
inline ListingTally recording_listing_tally;

}  // namespace quillfen::monitor
