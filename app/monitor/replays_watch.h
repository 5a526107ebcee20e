// Where the battle on now is recorded, as the session's polls look for it: the
// watched path is either one recording folder (the Run step found it) or the
// replays folder around the game's recording folders. A look at the replays folder
// only looks; the stale recording folders a listing names are removed as a step of
// their own.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>

#include "app/monitor/battle_flow.h"

namespace quillfen::monitor {

class ReplaysWatch {
 public:
  explicit ReplaysWatch(std::filesystem::path watched);

  // The recording of the battle on now (the watched path itself when none) and
  // whether its data file is there.
  struct Sighting {
    std::filesystem::path recording;
    bool present = false;
  };
  Sighting look();

  // What the capture hotkey fetches: the watched recording, or the one found in the
  // replays folder (empty when none is there).
  event::FetchKey fetch_key() const;

 private:
  bool watches_replays_folder() const;

  const std::filesystem::path watched_;
  // The last listing of the replays folder: its write time then, when, and the
  // recording folder it found (empty: none).
  struct Listing {
    std::optional<std::filesystem::file_time_type> written;
    std::chrono::steady_clock::time_point at;
    std::filesystem::path active;
  };
  Listing listing_;
};

}  // namespace quillfen::monitor
