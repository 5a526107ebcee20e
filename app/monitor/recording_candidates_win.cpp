#include "app/monitor/recording_candidates.h"

#include <windows.h>

#include "common/owners.h"

namespace quillfen::monitor {

bool list_recording_candidates(const std::filesystem::path& folder,
                               std::vector<RecordingCandidate>& out) {
  WIN32_FIND_DATAW found{};
  // The basic information leaves out the short names; the large fetch reads the
  // folder in fewer calls.
  UniqueFindHandle search(::FindFirstFileExW((folder / L"recording_*").c_str(), FindExInfoBasic,
                                             &found, FindExSearchNameMatch, nullptr,
                                             FIND_FIRST_EX_LARGE_FETCH));
  recording_listing_tally.listings.fetch_add(1, std::memory_order_relaxed);
  if (!search) return ::GetLastError() == ERROR_FILE_NOT_FOUND;  // listed, nothing matched
  do {
    recording_listing_tally.entries.fetch_add(1, std::memory_order_relaxed);
    out.push_back({folder / found.cFileName, (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0});
  } while (::FindNextFileW(search.get(), &found));
  return ::GetLastError() == ERROR_NO_MORE_FILES;
}

}  // namespace quillfen::monitor
