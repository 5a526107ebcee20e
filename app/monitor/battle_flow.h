// The battle flow: every decision of the battle session, as events in and actions
// out. It reads no file, waits for nothing and knows no clock; the session turns
// what happens (a poll, a key, a step of a fetch) into events and carries out the
// actions it gets back, in their order.
//
// A fetch is one pass of capture, wait for the roster and export, run by the
// session off its own thread and known here by its number. While one runs, polls
// and keys go on arriving: a battle that ends abandons its fetch (and clears the
// overlay), a new one starts its own, and whatever an abandoned fetch reports
// later is dropped.
//
// The flow also keeps what the overlay shows, in the two facts its rules need
// (in battle or not, players or none), and the stamp of the players file as last
// read: a poll with the recording there reads the file again only when it changed.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "app/monitor/battle_detector.h"
#include "app/monitor/remembered_statistics.h"
#include "app/overlay/overlay_player.h"
#include "library/include/quillfen/library.h"

namespace quillfen::monitor {

using FetchId = std::uint64_t;

// The library's failure causes the flow tells apart.
inline constexpr std::int32_t kCauseNone = QUILLFEN_FAILURE_NONE;
inline constexpr std::int32_t kCauseOther = QUILLFEN_FAILURE_OTHER;

// Size and write time of a file: a rewrite within the clock's step still changes
// the size.
struct FileStamp {
  std::uintmax_t size = 0;
  std::filesystem::file_time_type written;
  friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

namespace event {
// A look for the recording. `players_file` is the stamp of the flow's players
// file now (nothing when it has none or the file is gone).
struct Poll {
  bool present = false;
  std::filesystem::path recording;
  std::optional<FileStamp> players_file;
};
// F1. `recording`: what to fetch (empty: no recording folder found);
// `found_in_replays_folder`: it was chosen among several.
struct FetchKey {
  std::filesystem::path recording;
  bool found_in_replays_folder = false;
};
// F2. `overlay_running`: an overlay is on screen (not in standby).
struct OverlayKey {
  bool overlay_running = false;
};
// The session's answer to action::ShowPlayersFile: whether the file was there,
// its stamp as read, and whether a snapshot went to the overlay (with players).
struct PlayersFileRead {
  bool on_request = false;
  bool exists = false;
  std::optional<FileStamp> stamp;
  bool shown = false;
  bool has_players = false;
};
// A fetch's steps, each named by the fetch's number.
struct CaptureEnded {
  FetchId fetch = 0;
  bool ok = false;
};
struct RosterSlow {  // its copy still holds no roster after a while
  FetchId fetch = 0;
};
struct RosterInCopy {  // the copy holds the roster (or the wait is over)
  FetchId fetch = 0;
};
struct RosterReady {  // the export handed over a roster with players
  FetchId fetch = 0;
  std::vector<overlay::OverlayPlayer> players;
};
struct ExportEnded {
  FetchId fetch = 0;
  std::int32_t cause = kCauseNone;
  bool has_statistics = false;
  std::filesystem::path players_file;
};
// The history's answer to action::RecallStatistics.
struct StatisticsRecalled {
  FetchId fetch = 0;
  RecalledStatistics statistics;
};
struct Stop {};
}  // namespace event

using FlowEvent =
    std::variant<event::Poll, event::FetchKey, event::OverlayKey, event::PlayersFileRead,
                 event::CaptureEnded, event::RosterSlow, event::RosterInCopy,
                 event::RosterReady, event::ExportEnded, event::StatisticsRecalled,
                 event::Stop>;

namespace action {
struct StartFetch {
  FetchId fetch = 0;
  std::filesystem::path recording;
  int capture_attempts = 0;
};
struct AbandonFetch {  // cancel it; its copies and players file go
  FetchId fetch = 0;
};
struct DeletePlayersFile {
  std::filesystem::path players_file;
};
struct KeepPlayersFile {  // this battle's; every other one goes
  std::filesystem::path players_file;
};
// Reads the players file and shows it; answered by event::PlayersFileRead.
struct ShowPlayersFile {
  std::filesystem::path players_file;
  bool show_windows = true;
  bool on_request = true;  // a key or a fetch asked; false: a poll saw it change
};
struct ShowRoster {  // statistics cells with placeholders
  std::vector<overlay::OverlayPlayer> players;
};
struct ShowFailure {  // the status line in place of the tables
  std::int32_t cause = kCauseOther;
};
struct ShowStatisticsFailure {  // the roster stays, its statistics cells say why
  std::int32_t cause = kCauseOther;
};
// Asks the history, off the session's thread, for the numbers it remembers of the
// players on show without their own; answered by event::StatisticsRecalled.
struct RecallStatistics {
  FetchId fetch = 0;
};
struct ShowRecalled {  // those players' cells show the remembered numbers
  RecalledStatistics statistics;
};
// Out of battle: tables cleared, status kept. `battle_over`: the battle ended;
// otherwise its recording is only missing for now.
struct ShowOutOfBattle {
  bool battle_over = true;
};
struct ResumeBattleView {};  // the view as shown, in battle again
struct ToggleOverlay {};
// The recording has just appeared: seconds before its roster, time enough to open
// the API's connections, so that the statistics cost one round trip, not four.
struct PrepareConnection {};
struct Say {  // a console line: the key with its argument, or the text alone
  std::wstring_view key;
  std::wstring text;
};
struct SayFailureCause {  // the console line for a cause a player can act on
  std::int32_t cause = kCauseOther;
};
struct SayCopyFailureHints {};
struct Note {  // log.txt only
  std::wstring_view key;
  std::wstring text;
};
}  // namespace action

using FlowAction =
    std::variant<action::StartFetch, action::AbandonFetch, action::DeletePlayersFile,
                 action::KeepPlayersFile, action::ShowPlayersFile, action::ShowRoster,
                 action::ShowFailure, action::ShowStatisticsFailure, action::RecallStatistics,
                 action::ShowRecalled, action::ShowOutOfBattle,
                 action::ResumeBattleView, action::ToggleOverlay, action::PrepareConnection,
                 action::Say,
                 action::SayFailureCause, action::SayCopyFailureHints, action::Note>;

class BattleFlow {
 public:
  static constexpr int kAutomaticCaptureAttempts = 20;
  static constexpr int kHotkeyCaptureAttempts = 1;

  std::vector<FlowAction> handle(FlowEvent event);

  bool fetching() const { return fetch_.has_value(); }
  // No battle is latched and the last poll saw no recording: the next change in the
  // watched folder may be a new battle, worth a poll at once.
  bool awaiting_recording() const { return !detector_.latched() && !last_poll_present_; }
  bool latched() const { return detector_.latched(); }
  bool released() const { return detector_.released(); }
  // This battle's players file (empty: none yet), whose stamp each poll brings.
  const std::filesystem::path& players_file() const { return players_file_; }

 private:
  struct Fetch {
    FetchId id = 0;
    bool automatic = false;
    bool hotkey_joined = false;  // F1 came while it ran: it reports like the hotkey's
    bool roster_shown = false;
    std::filesystem::path recording;
    bool reports_like_hotkey() const { return !automatic || hotkey_joined; }
  };
  // What the overlay was last told to show, as far as the rules need it.
  struct View {
    bool in_battle = true;
    bool has_players = false;
  };
  using Actions = std::vector<FlowAction>;

  void on(const event::Poll& e, Actions& out);
  void on(const event::FetchKey& e, Actions& out);
  void on(const event::OverlayKey& e, Actions& out);
  void on(const event::PlayersFileRead& e, Actions& out);
  void on(const event::CaptureEnded& e, Actions& out);
  void on(const event::RosterSlow& e, Actions& out);
  void on(const event::RosterInCopy& e, Actions& out);
  void on(event::RosterReady& e, Actions& out);
  void on(const event::ExportEnded& e, Actions& out);
  void on(event::StatisticsRecalled& e, Actions& out);
  void on(const event::Stop& e, Actions& out);

  void refresh_presence(const event::Poll& e, Actions& out);
  void start_fetch(bool automatic, const std::filesystem::path& recording, Actions& out);
  void abandon_fetch(Actions& out);
  void end_battle(Actions& out);
  void show_statistics_failure(FetchId fetch, std::int32_t cause, Actions& out);
  // Every snapshot the flow asks for goes through here, so View stays true.
  void show(FlowAction action, Actions& out);
  bool is_current(FetchId id) const { return fetch_ && fetch_->id == id; }

  BattleDetector detector_;
  bool last_poll_present_ = false;
  bool armed_ = false;  // a fetch that reported like the hotkey's brought statistics
  std::filesystem::path fetched_recording_;  // this battle's recording, once tried
  std::filesystem::path players_file_;       // this battle's players file
  bool players_file_has_statistics_ = false;
  std::optional<FileStamp> players_file_read_;  // its stamp when last read
  View view_;
  std::optional<Fetch> fetch_;
  FetchId next_fetch_ = 1;
  // The fetch whose failed statistics the history is asked about: only its answer
  // is shown, and only while its roster is.
  std::optional<FetchId> recall_;
};

}  // namespace quillfen::monitor
