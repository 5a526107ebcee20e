/*
 * Builds the overlay's snapshots from a few helpers and passes them through remember(), which
 * keeps a copy in shown_ and adds the session and met-before data to those with rows. recalled(),
 * statistics_failure(), history_cells() and resumed() start from that copy, so their result
 * depends on what was shown before. Only standby() leaves the stored state alone.
 */
#include "app/monitor/overlay_presenter.h"

#include <utility>

#include "app/i18n/failure_texts.h"
#include "app/i18n/keys.h"
#include "app/i18n/localization.h"
#include "app/overlay/manifest_lookup.h"

namespace quillfen::monitor {

namespace {

overlay::OverlaySnapshot message(std::wstring status_text, logging::Severity severity,
                                 bool in_battle) {
  overlay::OverlaySnapshot snapshot;
  snapshot.status_text = std::move(status_text);
  snapshot.status_severity = severity;
  snapshot.in_battle = in_battle;
  return snapshot;
}

overlay::OverlaySnapshot keyed(std::wstring_view key, bool in_battle) {
  return message(i18n::localized(key), i18n::severity_of(key), in_battle);
}

// pending marks rows whose numbers are still to come; a non-empty statistics_failure says why they
// did not.
overlay::OverlaySnapshot rows(std::vector<overlay::OverlayPlayer> players, bool pending,
                              std::wstring statistics_failure = {}) {
  overlay::OverlaySnapshot snapshot;
  snapshot.players = std::move(players);
  snapshot.statistics_pending = pending;
  snapshot.statistics_failure = std::move(statistics_failure);
  return snapshot;
}

}  // namespace

overlay::OverlaySnapshot OverlayPresenter::standby() {
  return message(L"", logging::Severity::info, false);
}

overlay::OverlaySnapshot OverlayPresenter::players_file(std::string_view text,
                                                       const config::PublisherRow& publisher) {
  overlay::PlayersParse parsed = overlay::parse_overlay_players(text, publisher);
  // A text that does not parse replaces the rows on show with the status line.
  if (!parsed.ok) return remember(keyed(i18n::keys::user_blocked, true));
  return remember(rows(std::move(parsed.players), false));
}

overlay::OverlaySnapshot OverlayPresenter::roster(std::vector<overlay::OverlayPlayer> players,
                                                 const RecentStatistics& recent,
                                                 std::int64_t now) {
  for (overlay::OverlayPlayer& p : players) {
    // Only players without numbers of their own are looked up, so fetched numbers are not mixed
    // with remembered ones.
    if (!p.battles) p.remembered = recent.find(p.account_id, now);
  }
  return remember(rows(std::move(players), true));
}

// Works on a copy of shown_, so the pending state and failure text stay as they were while the
// cells fill in.
overlay::OverlaySnapshot OverlayPresenter::recalled(const RecalledStatistics& statistics) {
  overlay::OverlaySnapshot snapshot = shown_;
  for (overlay::OverlayPlayer& p : snapshot.players) {
    if (p.battles) continue;
    for (const auto& [account, remembered] : statistics) {
      // There is no break after a match: if an account is listed twice, the newest entry wins.
      // With 900 already held, an answer from 500 is passed over; a player with nothing takes 800.
      // Equal times keep what is held.
      if (account == p.account_id &&
          (!p.remembered || p.remembered->fetched_at < remembered.fetched_at)) {
        p.remembered = remembered;
      }
    }
  }
  return remember(std::move(snapshot));
}

std::vector<std::uint32_t> OverlayPresenter::without_statistics() const {
  std::vector<std::uint32_t> accounts;
  for (const overlay::OverlayPlayer& p : shown_.players) {
    if (!p.battles) accounts.push_back(p.account_id);
  }
  return accounts;
}

overlay::OverlaySnapshot OverlayPresenter::failure(std::int32_t cause) {
  return remember(keyed(i18n::failure_key(cause), true));
}

// The players are copied out of shown_ with their remembered numbers, so those stay visible beside
// the failure text; pending turns false because nothing more is awaited.
overlay::OverlaySnapshot OverlayPresenter::statistics_failure(std::int32_t cause) {
  return remember(rows(shown_.players, false, i18n::localized(i18n::failure_key(cause))));
}

overlay::OverlaySnapshot OverlayPresenter::out_of_battle(bool battle_over) {
  // When the battle is not over, the session and met players are kept and join the next snapshot
  // that has rows.
  if (battle_over) {
    session_.reset();
    met_.clear();
  }
  return remember(message(shown_.status_text, shown_.status_severity, false));
}

// May come before there are rows: the values wait in session_ and met_ until remember() sees a
// snapshot with players.
overlay::OverlaySnapshot OverlayPresenter::history_cells(overlay::SessionSummary session,
                                                         std::vector<overlay::MetBefore> met) {
  session_ = session;
  met_ = std::move(met);
  return remember(shown_);
}

overlay::OverlaySnapshot OverlayPresenter::resumed() {
  overlay::OverlaySnapshot back = shown_;
  back.in_battle = true;
  return remember(std::move(back));
}

overlay::OverlaySnapshot OverlayPresenter::remember(overlay::OverlaySnapshot snapshot) {
  // A status line without rows carries neither, so these cells appear only together with players.
  if (!snapshot.players.empty()) {
    snapshot.session = session_;
    snapshot.met_before = met_;
  }
  shown_ = snapshot;
  return snapshot;
}

}  // namespace quillfen::monitor
