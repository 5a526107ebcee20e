// The export from one recording file to one players file:
//   read the recording (archive member, bare stream, then the lenient reader),
//   build the roster, create the output folder, fetch statistics (all or
//   nothing), run the tester check (best effort), write the players file.
// A failed export leaves any earlier file at the output path untouched.
#pragma once

#include "library/src/publisher_api/api_target.h"
#include "library/src/publisher_api/step_result.h"
#include "library/src/recording/decoded_stream.h"
#include "library/src/tanks/tank_database.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace quillfen::exporting {

using publisher_api::StepResult;

struct ExportRequest {
  std::filesystem::path input;
  std::filesystem::path output;
  // The publisher's API as the export's context has it when the export starts.
  publisher_api::ApiTarget api;
  // The context's tank data, and where a refresh for an unknown tank loads from.
  tanks::TankDatabase* tanks = nullptr;
  tanks::TankSource tank_source;
  // Also ask every player's battles and win rate in his tank (best effort).
  bool tank_statistics = false;
  // Called once the roster is known and its statistics requests are in flight,
  // with the players file the roster alone makes (tank attributes included, no
  // statistics, no tester marks), so that a front end can show the players while
  // their statistics are on the way. Not called when the recording cannot be read
  // or no request can be made.
  std::function<void(const std::string& roster_players_file)> on_roster;
  // Asked on the calling thread between the steps and while answers are awaited;
  // once true, the export ends at once with the cause `cancelled` and writes
  // nothing. Empty: never cancelled.
  std::function<bool()> is_cancelled;
  // The name of the recording folder the input came from (the game names it after
  // the player); used to find the author when the recording holds no login packet.
  std::string author_hint;
};

// True when the recording reads and its roster names at least one player (an
// arena update with players). A data file caught as the battle loads holds only
// the header and the login packet at first; its export would be an empty list.
// Reads like the export and logs nothing.
bool recording_holds_roster(const std::filesystem::path& input);

// Why a stream that yielded no player is a failure rather than an empty battle: its
// header names a game version older than 9.0 whose roster this reader cannot find
// (see recording::arena_update_methods). Nothing for current versions.
std::optional<std::string> unread_old_version(const recording::DecodedStream& stream);

// Runs the whole export. The failure's message says which step failed; it is
// for tests and tools only (the library logs no summary of its own).
StepResult run_export(const ExportRequest& request);

}  // namespace quillfen::exporting
