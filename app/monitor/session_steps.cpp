/*
 * Runs the battle flow's decisions. An event enters the flow, the actions it returns are matched
 * by type, and each becomes a call on the effects, the presenter or a file. The presenter holds
 * the battle on show, so the history lookup and the recall of missing statistics work on the
 * players it was last given. Numbers from a kept players file go into a shared memory that later
 * rosters draw on, which ties one battle to the next.
 */
#include "app/monitor/session_steps.h"

#include <optional>
#include <string>
#include <utility>

#include "app/paths/file_io.h"
#include "app/i18n/failure_texts.h"
#include "app/i18n/keys.h"
#include "app/i18n/localization.h"
#include "app/monitor/players_files.h"
#include "app/overlay/manifest_lookup.h"
#include "common/quiet_fs.h"

namespace quillfen::monitor {

namespace fs = std::filesystem;
namespace keys = i18n::keys;

namespace {

// Joins several lambdas into one visitor, so that std::visit picks the one for the action's type;
// an action type without a lambda does not compile.
template <class... Ts>
struct Overloaded : Ts... {
  using Ts::operator()...;
};
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

}  // namespace

SessionSteps::SessionSteps(SessionEffects& effects, const config::PublisherRow& publisher)
    : effects_(effects), publisher_(publisher) {}

void SessionSteps::poll(bool present, const fs::path& recording) {
  // The stamp is taken afresh at each poll, which is how the flow can notice a players file
  // rewritten during the battle.
  handle(event::Poll{present, recording, players_file_stamp(flow_.players_file())});
}

void SessionSteps::handle(FlowEvent event) {
  std::vector<FlowEvent> pending{std::move(event)};
  while (!pending.empty()) {
    // Answers are collected while the event's actions run and enter the flow after the last of
    // them. They go to the front of the queue, so whatever follows from one answer is finished
    // before the next answer is handled.
    std::vector<FlowEvent> answers;
    FlowEvent next = std::move(pending.front());
    pending.erase(pending.begin());
    for (FlowAction& action : flow_.handle(std::move(next))) perform(action, answers);
    pending.insert(pending.begin(), std::make_move_iterator(answers.begin()),
                   std::make_move_iterator(answers.end()));
  }
}

// Takes the action by mutable reference because some branches move its players or cells out; an
// action is spent once performed.
void SessionSteps::perform(FlowAction& action, std::vector<FlowEvent>& answers) {
  std::visit(
      Overloaded{
          [&](action::StartFetch& a) { effects_.start_fetch(a); },
          [&](action::AbandonFetch& a) { effects_.abandon_fetch(a.fetch); },
          [&](action::DeletePlayersFile& a) { files::remove_quietly(a.players_file); },
          [&](action::KeepPlayersFile& a) { keep(a.players_file); },
          [&](action::ShowPlayersFile& a) { carry_out(a, answers); },
          [&](action::ShowRoster& a) {
            effects_.publish(presenter_.roster(std::move(a.players), recent_, effects_.unix_now()),
                             true);
          },
          [&](action::ShowFailure& a) { effects_.publish(presenter_.failure(a.cause), true); },
          [&](action::ShowStatisticsFailure& a) {
            effects_.publish(presenter_.statistics_failure(a.cause), true);
          },
          [&](action::ShowOutOfBattle& a) {
            effects_.publish(presenter_.out_of_battle(a.battle_over), false);
          },
          [&](action::LookUpMetBefore& a) { look_up(a.lookup); },
          [&](action::ShowHistoryCells& a) {
            // The presenter takes the cells even when no repaint is asked, so that later views of
            // this battle can carry them.
            const overlay::OverlaySnapshot s = presenter_.history_cells(a.session, std::move(a.met));
            if (a.repaint) effects_.publish(s, false);
          },
          [&](action::RecallStatistics& a) {
            // With numbers for everyone there is nothing to ask, and no StatisticsRecalled event
            // follows.
            std::vector<std::uint32_t> accounts = presenter_.without_statistics();
            if (!accounts.empty()) effects_.recall_statistics(a.fetch, std::move(accounts));
          },
          [&](action::ShowRecalled& a) {
            effects_.publish(presenter_.recalled(a.statistics), true);
          },
          [&](action::ResumeBattleView&) { effects_.publish(presenter_.resumed(), false); },
          [&](action::ToggleOverlay&) { effects_.toggle_overlay(); },
          [&](action::PrepareConnection&) { effects_.prepare_connection(); },
          [&](action::Say& a) { say(a.key, a.text, true); },
          [&](action::Note& a) { say(a.key, a.text, false); },
          [&](action::SayFailureCause& a) { say_failure_cause(a.cause); },
          [&](action::SayCopyFailureHints&) {
            for (std::wstring_view key : {keys::cannot_copy_data, keys::check_items,
                                          keys::are_you_in_battle, keys::file_locked,
                                          keys::have_permissions}) {
              say(key, {}, true);
            }
          },
      },
      action);
}

// The file is read whole and shown; the flow hears what was read, so that the next
// poll reads it again only when it changed since.
void SessionSteps::carry_out(action::ShowPlayersFile& show, std::vector<FlowEvent>& answers) {
  event::PlayersFileRead read;
  read.on_request = show.on_request;
  read.exists = files::regular_file_exists(show.players_file);
  // Asked for by the player, a missing file is reported back with nothing published, so the view
  // on show stays as it is.
  if (show.on_request && !read.exists) {
    answers.emplace_back(read);
    return;
  }
  // Stamped before the read: a write that lands between the two leaves an older stamp here, and
  // the next poll sees a difference. Stamping afterwards would hide that write.
  read.stamp = players_file_stamp(show.players_file);
  // A file that cannot be read publishes nothing, but the flow still gets its answer, with shown
  // left false.
  if (const std::optional<std::string> text = paths::read_whole_file(show.players_file)) {
    const overlay::OverlaySnapshot snapshot = presenter_.players_file(*text, publisher_);
    effects_.publish(snapshot, show.show_windows);
    read.shown = true;
    read.has_players = !snapshot.players.empty();
  }
  answers.emplace_back(read);
}

// The author and the players of the roster on show.
void SessionSteps::look_up(std::uint64_t lookup) {
  const std::vector<overlay::OverlayPlayer>& players = presenter_.shown().players;
  std::int64_t author = 0;
  std::vector<std::int64_t> accounts;
  accounts.reserve(players.size());
  for (const overlay::OverlayPlayer& p : players) {
    if (p.is_author) author = p.account_id;
    accounts.push_back(p.account_id);
  }
  // 0 means that no player of the roster is marked as author, and then no lookup is made. The
  // author's own account stays in the list: author 1 with player 2 asks about 1 and 2.
  if (author != 0) effects_.look_up_met_before(lookup, author, std::move(accounts));
}

// The battle's players file: its numbers are remembered for the rosters of the next
// hour, and the history keeps it.
void SessionSteps::keep(const fs::path& players_file) {
  // One clock reading serves both the memory and the history, so the two agree on the age of the
  // numbers.
  const std::int64_t now = effects_.unix_now();
  const std::optional<std::string> text = paths::read_whole_file(players_file);
  // Text that is unreadable or does not parse adds nothing to the memory, yet the file is still
  // handed on below, with an empty text if it could not be read.
  if (text) {
    const overlay::PlayersParse parsed = overlay::parse_overlay_players(*text, publisher_);
    if (parsed.ok) recent_.remember(parsed.players, now);
  }
  effects_.keep_players_file(players_file, text, now);
}

// A line named by its key (with the key's argument), or a line of text alone.
void SessionSteps::say(std::wstring_view key, const std::wstring& text, bool console) {
  if (key.empty()) {
    effects_.log_line(text, logging::Severity::info, console);
    return;
  }
  const std::wstring line = text.empty() ? i18n::localized(key) : i18n::localized_with(key, text);
  // The key's own severity counts for console lines; a line for the log alone is plain info.
  effects_.log_line(line, console ? i18n::severity_of(key) : logging::Severity::info, console);
}

// Only a cause the player can act on has a console line of its own; the reasons
// of the others are in the log already.
void SessionSteps::say_failure_cause(std::int32_t cause) {
  const std::wstring_view key = i18n::failure_key(cause);
  // fetch_failed is the general text, which tells the player nothing to act on, so it is not
  // printed.
  if (key != keys::fetch_failed) {
    effects_.log_line(L"\u274C " + i18n::localized(key), i18n::severity_of(key), true);
  }
}

}  // namespace quillfen::monitor
