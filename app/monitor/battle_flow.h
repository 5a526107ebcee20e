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
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "app/monitor/battle_detector.h"

namespace quillfen::monitor {

using FetchId = std::uint64_t;

// The library's failure causes the flow tells apart (QUILLFEN_FAILURE_*).
inline constexpr std::int32_t kCauseNone = 0;
inline constexpr std::int32_t kCauseOther = 1;

struct FlowEvent {
  enum class Kind {
    poll,             // present, recording
    fetch_key,        // F1; recording: what to fetch (empty: no recording folder found),
                      // found_in_replays_folder: it was chosen among several
    overlay_key,      // F2 with no overlay running
    capture_ended,    // fetch, ok
    roster_slow,      // fetch: its copy still holds no roster after a while
    roster_in_copy,   // fetch: the copy holds the roster (or the wait is over)
    roster_ready,     // fetch: the export handed over a roster with players
    export_ended,     // fetch, cause, has_statistics, players_file
    stop,
  };
  static FlowEvent of(Kind kind) {
    FlowEvent event;
    event.kind = kind;
    return event;
  }

  Kind kind = Kind::poll;
  bool present = false;
  std::filesystem::path recording;
  bool found_in_replays_folder = false;
  FetchId fetch = 0;
  bool ok = false;
  std::int32_t cause = kCauseNone;
  bool has_statistics = false;
  std::filesystem::path players_file;
};

struct FlowAction {
  enum class Kind {
    start_fetch,               // fetch, recording, capture_attempts
    abandon_fetch,             // fetch: cancel it; its copies and players file go
    delete_players_file,       // players_file
    keep_players_file,         // players_file: this battle's; every other one goes
    show_players_file,         // the battle's players file, windows shown
    show_roster,               // the roster that came with roster_ready
    show_failure,              // cause: the status line in place of the tables
    show_statistics_failure,   // cause: the roster stays, its statistics cells say why
    show_battle_over,          // no battle: tables cleared, status kept
    refresh_presence,          // present: the battle's view, brought up to date
    say,                       // key (+ text): a console line
    say_failure_cause,         // cause: the console line for a cause a player can act on
    say_copy_failure_hints,
    note,                      // key (+ text): log.txt only
  };
  Kind kind = Kind::say;
  FetchId fetch = 0;
  std::filesystem::path recording;
  int capture_attempts = 0;
  std::filesystem::path players_file;
  std::int32_t cause = kCauseNone;
  bool present = false;
  std::wstring_view key;
  std::wstring text;  // the key's argument, or the whole line when key is empty
};

class BattleFlow {
 public:
  static constexpr int kAutomaticCaptureAttempts = 20;
  static constexpr int kHotkeyCaptureAttempts = 1;

  std::vector<FlowAction> handle(const FlowEvent& event);

  bool fetching() const { return fetch_.has_value(); }
  // No battle is latched and the last poll saw no recording: the next change in the
  // watched folder may be a new battle, worth a poll at once.
  bool awaiting_recording() const { return !detector_.latched() && !last_poll_present_; }
  bool latched() const { return detector_.latched(); }
  bool released() const { return detector_.released(); }

 private:
  struct Fetch {
    FetchId id = 0;
    bool automatic = false;
    bool hotkey_joined = false;  // F1 came while it ran: it reports like the hotkey's
    bool roster_shown = false;
    std::filesystem::path recording;
    bool reports_like_hotkey() const { return !automatic || hotkey_joined; }
  };
  using Actions = std::vector<FlowAction>;

  void on_poll(const FlowEvent& event, Actions& out);
  void on_fetch_key(const FlowEvent& event, Actions& out);
  void on_capture_ended(const FlowEvent& event, Actions& out);
  void on_export_ended(const FlowEvent& event, Actions& out);
  void start_fetch(bool automatic, const std::filesystem::path& recording, Actions& out);
  void abandon_fetch(Actions& out);
  void end_battle(Actions& out);
  bool is_current(FetchId id) const { return fetch_ && fetch_->id == id; }

  BattleDetector detector_;
  bool last_poll_present_ = false;
  bool armed_ = false;  // a fetch that reported like the hotkey's brought statistics
  std::filesystem::path fetched_recording_;  // this battle's recording, once tried
  std::filesystem::path players_file_;       // this battle's players file
  bool players_file_has_statistics_ = false;
  std::optional<Fetch> fetch_;
  FetchId next_fetch_ = 1;
};

}  // namespace quillfen::monitor
