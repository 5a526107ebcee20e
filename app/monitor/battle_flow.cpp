#include "app/monitor/battle_flow.h"

#include <utility>

#include "app/i18n/keys.h"

namespace quillfen::monitor {

namespace fs = std::filesystem;
namespace keys = i18n::keys;

namespace {

// Why a new battle is left to the capture hotkey, in log.txt only: the player sees
// nothing happen, and whoever reads the log sees that it was meant so.
constexpr std::wstring_view kBattleAwaitsFirstHotkey =
    L"New battle seen; automatic fetches start after the first capture hotkey";
constexpr std::wstring_view kBattleFetchedAlready =
    L"New battle seen; the capture hotkey fetched it already";
constexpr std::wstring_view kBattleFetchedNow =
    L"New battle seen; the capture hotkey is fetching it already";

FlowAction act(FlowAction::Kind kind) {
  FlowAction action;
  action.kind = kind;
  return action;
}

FlowAction say(std::wstring_view key, std::wstring text = {}) {
  FlowAction action = act(FlowAction::Kind::say);
  action.key = key;
  action.text = std::move(text);
  return action;
}

FlowAction note(std::wstring_view key, std::wstring text = {}) {
  FlowAction action = act(FlowAction::Kind::note);
  action.key = key;
  action.text = std::move(text);
  return action;
}

FlowAction with_cause(FlowAction::Kind kind, std::int32_t cause) {
  FlowAction action = act(kind);
  action.cause = cause;
  return action;
}

FlowAction with_file(FlowAction::Kind kind, const fs::path& players_file) {
  FlowAction action = act(kind);
  action.players_file = players_file;
  return action;
}

}  // namespace

std::vector<FlowAction> BattleFlow::handle(const FlowEvent& event) {
  Actions out;
  switch (event.kind) {
    case FlowEvent::Kind::poll: on_poll(event, out); break;
    case FlowEvent::Kind::fetch_key: on_fetch_key(event, out); break;
    case FlowEvent::Kind::overlay_key:
      // Only this battle's own players file: any other one is a past battle's
      // roster, which must never pass for the battle on now.
      if (players_file_.empty()) {
        out.push_back(say(keys::overlay_no_players_json));
      } else {
        out.push_back(act(FlowAction::Kind::show_players_file));
      }
      break;
    case FlowEvent::Kind::capture_ended: on_capture_ended(event, out); break;
    case FlowEvent::Kind::roster_slow:
      if (is_current(event.fetch)) out.push_back(say(keys::waiting_for_roster));
      break;
    case FlowEvent::Kind::roster_in_copy:
      // A battle is captured once: from here on the automatic flow leaves it alone.
      if (is_current(event.fetch)) fetched_recording_ = fetch_->recording;
      break;
    case FlowEvent::Kind::roster_ready:
      if (is_current(event.fetch)) {
        fetch_->roster_shown = true;
        out.push_back(act(FlowAction::Kind::show_roster));
      }
      break;
    case FlowEvent::Kind::export_ended: on_export_ended(event, out); break;
    case FlowEvent::Kind::stop:
      if (fetch_) abandon_fetch(out);
      break;
  }
  return out;
}

void BattleFlow::on_poll(const FlowEvent& event, Actions& out) {
  last_poll_present_ = event.present;
  const bool was_released = detector_.released();
  const bool new_battle = detector_.poll(event.present);
  // A battle that ends during its fetch: nothing that fetch brings is this
  // battle's any more, and the next battle must not wait for it.
  const bool ended = detector_.released() && !was_released;
  const bool abandoned = ended && fetch_.has_value();
  if (abandoned) abandon_fetch(out);
  if (new_battle) {
    if (fetch_) {
      // Any fetch that runs now started after the last battle's end: the capture
      // hotkey pressed as this battle loads. One export per battle.
      out.push_back(note({}, std::wstring(kBattleFetchedNow)));
    } else if (armed_ && event.recording != fetched_recording_) {
      start_fetch(true, event.recording, out);
      return;
    } else {
      out.push_back(note({}, std::wstring(armed_ ? kBattleFetchedAlready
                                                 : kBattleAwaitsFirstHotkey)));
    }
  }
  if (detector_.released() &&
      (abandoned || !players_file_.empty() || !fetched_recording_.empty())) {
    end_battle(out);
    return;
  }
  FlowAction refresh = act(FlowAction::Kind::refresh_presence);
  refresh.present = event.present;
  out.push_back(std::move(refresh));
}

void BattleFlow::on_fetch_key(const FlowEvent& event, Actions& out) {
  out.push_back(note(keys::hotkey_capture_pressed));
  if (fetch_) {
    // The fetch that runs reports like one of the hotkey's from now on.
    fetch_->hotkey_joined = true;
    out.push_back(say(keys::fetch_already_running));
    return;
  }
  if (!players_file_.empty() && players_file_has_statistics_) {
    // This battle's players came with their statistics (the automatic fetch was
    // quicker than the key): they are shown again rather than asked for again.
    out.push_back(say(keys::players_fetched_already));
    out.push_back(act(FlowAction::Kind::show_players_file));
    return;
  }
  out.push_back(say(keys::start_players_fetch));
  if (event.recording.empty()) {
    out.push_back(say(keys::active_folder_not_found));
    return;
  }
  if (event.found_in_replays_folder) {
    out.push_back(say(keys::using_recording_folder, event.recording.filename().wstring()));
  }
  out.push_back(note(keys::trying_extract_from, event.recording.wstring()));
  start_fetch(false, event.recording, out);
}

void BattleFlow::on_capture_ended(const FlowEvent& event, Actions& out) {
  if (!is_current(event.fetch) || event.ok) return;
  const Fetch fetch = *std::exchange(fetch_, std::nullopt);
  if (fetch.automatic) out.push_back(say(keys::auto_copy_failed));
  // A capture hotkey pressed meanwhile hears what it would have said itself.
  if (fetch.reports_like_hotkey()) out.push_back(act(FlowAction::Kind::say_copy_failure_hints));
}

void BattleFlow::on_export_ended(const FlowEvent& event, Actions& out) {
  if (!is_current(event.fetch)) {
    // An abandoned fetch that finished before it heard so: its result goes.
    if (!event.players_file.empty()) {
      out.push_back(with_file(FlowAction::Kind::delete_players_file, event.players_file));
    }
    return;
  }
  const Fetch fetch = *std::exchange(fetch_, std::nullopt);
  if (event.cause != kCauseNone) {
    out.push_back(say(fetch.automatic ? keys::auto_export_error : keys::export_error));
    out.push_back(with_cause(FlowAction::Kind::say_failure_cause, event.cause));
    // A roster on show stays, whichever flow showed it; without one, only a fetch
    // that reports like the hotkey's says so in the overlay.
    if (fetch.roster_shown) {
      out.push_back(with_cause(FlowAction::Kind::show_statistics_failure, event.cause));
    } else if (fetch.reports_like_hotkey()) {
      out.push_back(with_cause(FlowAction::Kind::show_failure, event.cause));
    }
    return;
  }
  const bool hotkey = fetch.reports_like_hotkey();
  if (hotkey && !event.has_statistics) {
    // The one statistics test: a hotkey fetch without statistics is dropped.
    out.push_back(with_file(FlowAction::Kind::delete_players_file, event.players_file));
    out.push_back(with_cause(fetch.roster_shown ? FlowAction::Kind::show_statistics_failure
                                                : FlowAction::Kind::show_failure,
                             kCauseOther));
    return;
  }
  if (hotkey) out.push_back(note(keys::file_written, event.players_file.wstring()));
  players_file_ = event.players_file;
  players_file_has_statistics_ = event.has_statistics;
  out.push_back(with_file(FlowAction::Kind::keep_players_file, players_file_));
  out.push_back(act(FlowAction::Kind::show_players_file));
  if (hotkey) armed_ = true;
  if (fetch.automatic) out.push_back(say(keys::auto_players_received));
}

void BattleFlow::start_fetch(bool automatic, const fs::path& recording, Actions& out) {
  Fetch fetch;
  fetch.id = next_fetch_++;
  fetch.automatic = automatic;
  fetch.recording = recording;
  // The automatic flow tries a battle once, whatever comes of it; a hotkey capture
  // that failed leaves it to try.
  if (automatic) {
    fetched_recording_ = recording;
    out.push_back(say(keys::auto_new_battle));
  }
  FlowAction start = act(FlowAction::Kind::start_fetch);
  start.fetch = fetch.id;
  start.recording = recording;
  start.capture_attempts = automatic ? kAutomaticCaptureAttempts : kHotkeyCaptureAttempts;
  out.push_back(std::move(start));
  fetch_ = std::move(fetch);
}

void BattleFlow::abandon_fetch(Actions& out) {
  FlowAction abandon = act(FlowAction::Kind::abandon_fetch);
  abandon.fetch = fetch_->id;
  out.push_back(std::move(abandon));
  fetch_.reset();
}

void BattleFlow::end_battle(Actions& out) {
  if (!players_file_.empty()) {
    out.push_back(with_file(FlowAction::Kind::delete_players_file, players_file_));
  }
  players_file_.clear();
  fetched_recording_.clear();
  out.push_back(act(FlowAction::Kind::show_battle_over));
}

}  // namespace quillfen::monitor
