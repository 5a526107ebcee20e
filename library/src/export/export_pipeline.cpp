#include "library/src/export/export_pipeline.h"

#include "library/src/export/players_file.h"
#include "library/src/recording/read_recording.h"
#include "library/src/export/roster.h"
#include "library/src/publisher_api/publisher_steps.h"
#include "library/src/tanks/tank_database.h"

#include "library/src/context/library_log.h"
#include "library/src/recording/stream_reader.h"

#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace quillfen::exporting {

using publisher_api::FailureCause;
using publisher_api::fetch_statistics_and_mark_testers;
using publisher_api::StepResult;
using recording::read_recording;
namespace {

// The packets live only as long as the roster needs them. The tank attributes
// come later: the tank data may still be loading.
recording::Result<PlayersList> read_roster(const std::filesystem::path& input,
                                      std::string_view author_hint) {
  auto stream = read_recording(input);
  if (!stream) return recording::fail(stream.error());
  PlayersList players = build_roster(stream.value(), {}, author_hint);
  if (players.empty()) {
    if (auto refusal = unread_old_version(stream.value())) {
      context::log_line("[export] " + *refusal);
      return recording::fail(*refusal);
    }
  }
  return players;
}

// While tank data loads on another thread, the export's own log lines wait for
// it, so that the log reads as if the load had ended before the export began.
class LinesAfterTankData {
 public:
  explicit LinesAfterTankData(tanks::TankDatabase& tanks) : tanks_(tanks) { capture_.emplace(); }
  ~LinesAfterTankData() { release(); }
  LinesAfterTankData(const LinesAfterTankData&) = delete;
  LinesAfterTankData& operator=(const LinesAfterTankData&) = delete;

  // Waits for the tank data, then writes the lines held so far; later lines go
  // straight to the log.
  void release() noexcept {
    if (!capture_) return;
    try {
      tanks_.wait_for_loading();
    } catch (...) {
      // Only a broken mutex throws; the lines then come as they are.
    }
    write_now();
  }

  // Writes the lines held so far without waiting: a cancelled export must not
  // wait for the tank data.
  void write_now() noexcept {
    if (!capture_) return;
    std::vector<std::string> lines = capture_->take();
    capture_.reset();
    context::write_log_lines(lines);
  }

 private:
  tanks::TankDatabase& tanks_;
  std::optional<context::LogCapture> capture_;
};

}  // namespace

std::optional<std::string> unread_old_version(const recording::DecodedStream& stream) {
  // A growing recording of a current version may simply hold no roster yet; one of
  // an old version never will, so its empty list would be a failure shown as success.
  if (!stream.header_text) return std::nullopt;
  const auto major = recording::header_major_version(*stream.header_text);
  if (!major || *major >= 9) return std::nullopt;
  return "the recording of game version " + *stream.header_text +
         " holds no roster this program can read (of the versions before 9.0 only 4.x"
         " and 6.x are read)";
}

bool recording_holds_roster(const std::filesystem::path& input) {
  const auto stream = read_recording(input);
  if (!stream) return false;
  for (const auto& update : stream.value().arena_updates) {
    if (update.roster && update.roster->players && !update.roster->players->empty()) return true;
  }
  return false;
}

StepResult run_export(const ExportRequest& request) {
  LinesAfterTankData held_lines(*request.tanks);
  const auto cancelled = [&request] { return request.is_cancelled && request.is_cancelled(); };
  const auto cancelled_result = [&held_lines] {
    held_lines.write_now();
    context::log_line("[export] cancelled by the caller");
    return StepResult::failure("the export was cancelled", FailureCause::cancelled);
  };
  if (cancelled()) return cancelled_result();
  auto roster = read_roster(request.input, request.author_hint);
  if (!roster) return StepResult::failure(roster.error());
  PlayersList& players = roster.value();
  if (cancelled()) return cancelled_result();

  if (request.output.has_parent_path()) {
    std::error_code ec;
    std::filesystem::create_directories(request.output.parent_path(), ec);
    if (ec) return StepResult::failure("cannot create the output folder: " + ec.message());
  }

  const auto await_test_tanks = [&held_lines, &request, &cancelled](PlayersList& records) {
    held_lines.release();
    std::vector<std::uint16_t> tank_ids;
    for (const PlayerRecord& record : records) {
      if (record.tank_id) tank_ids.push_back(*record.tank_id);
    }
    request.tanks->refresh_for_unknown(tank_ids, request.tank_source);
    fill_tank_attributes(records, [&request](std::uint16_t tank_id) {
      return request.tanks->lookup(tank_id);
    });
    // Not after a cancel: the caller gets no callback once it asked to stop.
    if (request.on_roster && !cancelled()) request.on_roster(format_players_file(records));
    return request.tanks->test_tank_ids();
  };
  if (auto fetched = fetch_statistics_and_mark_testers(players, request.api, await_test_tanks,
                                                       request.tank_statistics,
                                                       request.is_cancelled);
      !fetched) {
    if (fetched.cause == FailureCause::cancelled) return cancelled_result();
    return fetched;
  }
  if (cancelled()) return cancelled_result();

  if (!write_players_file(request.output, players)) {
    return StepResult::failure("cannot write the players file");
  }
  return StepResult::success();
}

}  // namespace quillfen::exporting
