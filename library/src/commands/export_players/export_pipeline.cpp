/*
 * Runs one export from recording to players file: it builds the roster, has the publisher's API
 * steps fill it in, then writes it out. The steps share one list, changed in place, and the first
 * failure ends the run. Reading comes first, so an unreadable recording creates no folder and
 * sends no request.
 */
#include "library/src/commands/export_players/export_pipeline.h"

#include "library/src/commands/export_players/players_file.h"
#include "library/src/commands/export_players/read_recording.h"
#include "library/src/commands/export_players/roster.h"
#include "library/src/commands/export_players/publisher_steps.h"
#include "library/src/commands/export_players/tank_database.h"

#include <system_error>

namespace quillfen::export_players {
namespace {

// The packets live only as long as the roster needs them.
data::Result<PlayersList> read_roster(const std::filesystem::path& input) {
  auto stream = read_recording(input);
  if (!stream) return data::fail(stream.error());
  return build_roster(stream.value(), &lookup_tank);
}

}  // namespace

StepResult run_export(const ExportRequest& request) {
  auto roster = read_roster(request.input);
  if (!roster) return StepResult::failure(roster.error());
  PlayersList& players = roster.value();

  // A bare file name such as "players.json" has no parent path, so there is no folder to create.
  if (request.output.has_parent_path()) {
    std::error_code ec;
    std::filesystem::create_directories(request.output.parent_path(), ec);
    if (ec) return StepResult::failure("cannot create the output folder: " + ec.message());
  }

  // Only the low byte of `kind` counts: 0x100 gives false, 0x101 gives true.
  const bool lesta = (request.kind & 0xFF) != 0;
  if (auto fetched = fetch_statistics_and_mark_testers(players, lesta); !fetched) return fetched;

  if (!write_players_file(request.output, players)) {
    return StepResult::failure("cannot write the players file");
  }
  return StepResult::success();
}

}  // namespace quillfen::export_players
