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

action::Say say(std::wstring_view key, std::wstring text = {}) {
  return {key, std::move(text)};
}

action::Note note(std::wstring_view key, std::wstring text = {}) {
  return {key, std::move(text)};
}

action::Note note_text(std::wstring_view text) { return {{}, std::wstring(text)}; }

}  // namespace

std::vector<FlowAction> BattleFlow::handle(FlowEvent event) {
  Actions out;
  std::visit([&](auto& e) { on(e, out); }, event);
  return out;
}

void BattleFlow::on(const event::Poll& e, Actions& out) {
  if (e.present && !last_poll_present_) out.push_back(action::PrepareConnection{});
  last_poll_present_ = e.present;
  const bool was_released = detector_.released();
  const bool new_battle = detector_.poll(e.present);
  // A battle that ends during its fetch: nothing that fetch brings is this
  // battle's any more, and the next battle must not wait for it.
  const bool ended = detector_.released() && !was_released;
  const bool abandoned = ended && fetch_.has_value();
  if (abandoned) abandon_fetch(out);
  if (new_battle) {
    if (fetch_) {
      // Any fetch that runs now started after the last battle's end: the capture
      // hotkey pressed as this battle loads. One export per battle.
      out.push_back(note_text(kBattleFetchedNow));
    } else if (armed_ && e.recording != fetched_recording_) {
      start_fetch(true, e.recording, out);
      return;
    } else {
      out.push_back(note_text(armed_ ? kBattleFetchedAlready : kBattleAwaitsFirstHotkey));
    }
  }
  if (detector_.released() &&
      (abandoned || !players_file_.empty() || !fetched_recording_.empty())) {
    end_battle(out);
    return;
  }
  refresh_presence(e, out);
}

// The view follows the recording from poll to poll: without it the tables give
// way to "not in battle" at once (the battle itself ends only at the sixth poll);
// with it, a players file rewritten since its last read is read again, and a view
// that was out of battle is brought back as it was.
void BattleFlow::refresh_presence(const event::Poll& e, Actions& out) {
  if (!e.present) {
    if (view_.in_battle || view_.has_players) {
      show(action::ShowOutOfBattle{false}, out);
      players_file_read_.reset();  // read again when the recording is back
    }
    return;
  }
  if (!players_file_.empty() && e.players_file && e.players_file != players_file_read_) {
    out.push_back(action::ShowPlayersFile{players_file_, false, false});
  } else if (!view_.in_battle) {
    show(action::ResumeBattleView{}, out);
  }
}

void BattleFlow::on(const event::FetchKey& e, Actions& out) {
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
    out.push_back(action::ShowPlayersFile{players_file_});
    return;
  }
  out.push_back(say(keys::start_players_fetch));
  if (e.recording.empty()) {
    out.push_back(say(keys::active_folder_not_found));
    return;
  }
  if (e.found_in_replays_folder) {
    out.push_back(say(keys::using_recording_folder, e.recording.filename().wstring()));
  }
  out.push_back(note(keys::trying_extract_from, e.recording.wstring()));
  start_fetch(false, e.recording, out);
}

void BattleFlow::on(const event::OverlayKey& e, Actions& out) {
  // A running overlay toggles itself (and logs it).
  if (e.overlay_running) {
    out.push_back(action::ToggleOverlay{});
    return;
  }
  // Only this battle's own players file: any other one is a past battle's
  // roster, which must never pass for the battle on now.
  if (players_file_.empty()) {
    out.push_back(say(keys::overlay_no_players_json));
  } else {
    out.push_back(action::ShowPlayersFile{players_file_});
  }
}

void BattleFlow::on(const event::PlayersFileRead& e, Actions& out) {
  if (e.on_request && !e.exists) {
    out.push_back(say(keys::overlay_no_players_json));
    return;
  }
  players_file_read_ = e.stamp;
  if (e.shown) view_ = {true, e.has_players};
}

void BattleFlow::on(const event::CaptureEnded& e, Actions& out) {
  if (!is_current(e.fetch) || e.ok) return;
  const Fetch fetch = *std::exchange(fetch_, std::nullopt);
  if (fetch.automatic) out.push_back(say(keys::auto_copy_failed));
  // A capture hotkey pressed meanwhile hears what it would have said itself.
  if (fetch.reports_like_hotkey()) out.push_back(action::SayCopyFailureHints{});
}

void BattleFlow::on(const event::RosterSlow& e, Actions& out) {
  if (is_current(e.fetch)) out.push_back(say(keys::waiting_for_roster));
}

void BattleFlow::on(const event::RosterInCopy& e, Actions&) {
  // A battle is captured once: from here on the automatic flow leaves it alone.
  if (is_current(e.fetch)) fetched_recording_ = fetch_->recording;
}

void BattleFlow::on(event::RosterReady& e, Actions& out) {
  // An abandoned fetch's roster is a past battle's.
  if (!is_current(e.fetch)) return;
  fetch_->roster_shown = true;
  show(action::ShowRoster{std::move(e.players)}, out);
}

void BattleFlow::on(const event::ExportEnded& e, Actions& out) {
  if (!is_current(e.fetch)) {
    // An abandoned fetch that finished before it heard so: its result goes.
    if (!e.players_file.empty()) out.push_back(action::DeletePlayersFile{e.players_file});
    return;
  }
  const Fetch fetch = *std::exchange(fetch_, std::nullopt);
  if (e.cause != kCauseNone) {
    out.push_back(say(fetch.automatic ? keys::auto_export_error : keys::export_error));
    out.push_back(action::SayFailureCause{e.cause});
    // A roster on show stays, whichever flow showed it; without one, only a fetch
    // that reports like the hotkey's says so in the overlay.
    if (fetch.roster_shown) {
      show_statistics_failure(fetch.id, e.cause, out);
    } else if (fetch.reports_like_hotkey()) {
      show(action::ShowFailure{e.cause}, out);
    }
    return;
  }
  const bool hotkey = fetch.reports_like_hotkey();
  if (hotkey && !e.has_statistics) {
    // The one statistics test: a hotkey fetch without statistics is dropped.
    out.push_back(action::DeletePlayersFile{e.players_file});
    if (fetch.roster_shown) {
      show_statistics_failure(fetch.id, kCauseOther, out);
    } else {
      show(action::ShowFailure{kCauseOther}, out);
    }
    return;
  }
  if (hotkey) out.push_back(note(keys::file_written, e.players_file.wstring()));
  players_file_ = e.players_file;
  players_file_has_statistics_ = e.has_statistics;
  players_file_read_.reset();
  out.push_back(action::KeepPlayersFile{players_file_});
  out.push_back(action::ShowPlayersFile{players_file_});
  if (hotkey) armed_ = true;
  if (fetch.automatic) out.push_back(say(keys::auto_players_received));
}

void BattleFlow::on(event::StatisticsRecalled& e, Actions& out) {
  if (recall_ != e.fetch || !view_.has_players || e.statistics.empty()) return;
  show(action::ShowRecalled{std::move(e.statistics)}, out);
}

void BattleFlow::on(const event::Stop&, Actions& out) {
  if (fetch_) abandon_fetch(out);
}

// Players the history knows show what it remembers of them in place of the
// failure; the others keep the failure's text.
void BattleFlow::show_statistics_failure(FetchId fetch, std::int32_t cause, Actions& out) {
  show(action::ShowStatisticsFailure{cause}, out);
  out.push_back(action::RecallStatistics{fetch});
  recall_ = fetch;
}

void BattleFlow::start_fetch(bool automatic, const fs::path& recording, Actions& out) {
  recall_.reset();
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
  out.push_back(action::StartFetch{
      fetch.id, recording, automatic ? kAutomaticCaptureAttempts : kHotkeyCaptureAttempts});
  fetch_ = std::move(fetch);
}

void BattleFlow::abandon_fetch(Actions& out) {
  out.push_back(action::AbandonFetch{fetch_->id});
  fetch_.reset();
}

void BattleFlow::end_battle(Actions& out) {
  if (!players_file_.empty()) out.push_back(action::DeletePlayersFile{players_file_});
  players_file_.clear();
  players_file_read_.reset();
  fetched_recording_.clear();
  recall_.reset();
  show(action::ShowOutOfBattle{true}, out);
}

void BattleFlow::show(FlowAction action, Actions& out) {
  if (const auto* roster = std::get_if<action::ShowRoster>(&action)) {
    view_ = {true, !roster->players.empty()};
  } else if (std::holds_alternative<action::ShowFailure>(action)) {
    view_ = {true, false};
  } else if (std::holds_alternative<action::ShowStatisticsFailure>(action) ||
             std::holds_alternative<action::ResumeBattleView>(action)) {
    view_.in_battle = true;
  } else if (std::holds_alternative<action::ShowOutOfBattle>(action)) {
    view_ = {false, false};
  }
  out.push_back(std::move(action));
}

}  // namespace quillfen::monitor
