// The battle flow's rules as a table: a line of events, the actions they bring.
//
// Events: "P" / "." a poll with / without the recording ("Px2", ".x6" repeat it);
// "F1" the capture hotkey (the recording found), "F1?" with no recording folder
// found; "F2" the overlay hotkey; "cap+N" / "cap-N" fetch N's capture succeeded /
// failed; "slowN" its roster is slow; "copyN" its copy holds the roster; "rosterN"
// the export handed over the roster; "expN" the export ended with statistics,
// "expN~" without, "expN!C" failed with cause C; "recalledN" the history's answer
// about fetch N's players (one player known); "stop".
//
// "P*" is a poll after the players file was rewritten; "F2+" the overlay hotkey
// with an overlay running.
//
// Actions are written the same short way; notes are left out, and so is the
// presence refresh of each poll ("away": out of battle while the recording is
// missing, "back": in battle again, "reread": the players file read again, "warm":
// the API's connections opened as the recording appears) but in the presence
// table.
#include "app/monitor/battle_flow.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace quillfen::monitor {
namespace {

namespace fs = std::filesystem;

// All events that name a recording name this one, so two battles in a row look the same by path. A
// row that sees start2 after kArmedInGarage therefore also shows that the battle's end forgot the
// fetched recording; were it still remembered, the flow would take the new battle for one already
// fetched.
const fs::path kRecording = "replays/recording_Me.wotbreplay";

// Not an event of the flow: the table's way to say the players file was rewritten.
struct Rewritten {};
using TableEvent = std::variant<event::Poll, event::FetchKey, event::OverlayKey,
                               event::PlayersFileRead, event::CaptureEnded, event::RosterSlow,
                               event::RosterInCopy, event::RosterReady, event::ExportEnded,
                               event::StatisticsRecalled, event::Stop, Rewritten>;

// The fetch's number is part of the name, so a row can tell whose file is kept or deleted: fetch 2
// gives players_2.json, the spelling the expected actions use.
fs::path players_file(FetchId id) { return "players_" + std::to_string(id) + ".json"; }

// Runs of spaces count as one gap and no empty word comes out, so an empty setup gives no events
// at all and the flow stays as constructed.
std::vector<std::string> split(std::string_view line) {
  std::vector<std::string> words;
  std::string word;
  for (char c : line) {
    if (c == ' ') {
      if (!word.empty()) words.push_back(std::move(word));
      // A moved-from string holds an unspecified value; clearing it makes the next word start from
      // nothing.
      word.clear();
    } else {
      word += c;
    }
  }
  // The last word has no space after it to push it out.
  if (!word.empty()) words.push_back(std::move(word));
  return words;
}

std::vector<TableEvent> events(std::string_view line) {
  std::vector<TableEvent> out;
  for (std::string word : split(line)) {
    int repeat = 1;
    if (const auto x = word.find('x'); x != std::string::npos && (word[0] == 'P' || word[0] == '.')) {
      repeat = std::stoi(word.substr(x + 1));
      word = word.substr(0, x);
    }
    const auto number = [&](std::size_t from) {
      return static_cast<FetchId>(std::stoul(word.substr(from)));
    };
    TableEvent e;
    if (word == "P" || word == "." || word == "P*") {
      // The stamp is filled in by the runner, which plays the players file.
      e = event::Poll{word != ".", kRecording, std::nullopt};
      if (word == "P*") e = Rewritten{};
    } else if (word == "F1" || word == "F1?") {
      e = event::FetchKey{word == "F1" ? kRecording : fs::path(), true};
    } else if (word == "F2" || word == "F2+") {
      e = event::OverlayKey{word == "F2+"};
    } else if (word == "stop") {
      e = event::Stop{};
    } else if (word.starts_with("cap")) {
      e = event::CaptureEnded{number(4), word[3] == '+'};
    } else if (word.starts_with("slow")) {
      e = event::RosterSlow{number(4)};
    } else if (word.starts_with("copy")) {
      e = event::RosterInCopy{number(4)};
    } else if (word.starts_with("recalled")) {
      e = event::StatisticsRecalled{number(8), {{1u, overlay::RememberedStatistics{}}}};
    } else if (word.starts_with("roster")) {
      e = event::RosterReady{number(6), {overlay::OverlayPlayer{}}};
    } else if (word.starts_with("exp")) {
      const std::size_t end = word.find_first_of("~!", 3);
      event::ExportEnded ended;
      ended.fetch = static_cast<FetchId>(std::stoul(word.substr(3, end - 3)));
      ended.has_statistics = end == std::string::npos;
      if (end != std::string::npos && word[end] == '!') {
        ended.cause = std::stoi(word.substr(end + 1));
      } else {
        ended.players_file = players_file(ended.fetch);
      }
      e = ended;
    } else {
      ADD_FAILURE() << "unknown event " << word;
      continue;
    }
    for (int i = 0; i < repeat; ++i) out.push_back(e);
  }
  return out;
}

// Converts character by character, which is right only for ASCII, as the keys spelled out in the
// rows are.
std::string narrow(std::wstring_view text) { return std::string(text.begin(), text.end()); }

template <class... Ts>
struct Overloaded : Ts... {
  using Ts::operator()...;
};
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

std::string written(const FlowAction& action) {
  return std::visit(
      Overloaded{
          [](const action::StartFetch& a) {
            return "start" + std::to_string(a.fetch) +
                   (a.capture_attempts > 1 ? " auto" : " hotkey");
          },
          [](const action::AbandonFetch& a) { return "abandon" + std::to_string(a.fetch); },
          [](const action::DeletePlayersFile& a) { return "delete " + a.players_file.string(); },
          [](const action::KeepPlayersFile& a) { return "keep " + a.players_file.string(); },
          [](const action::ShowPlayersFile& a) {
            return std::string(a.on_request ? "show players" : "reread");
          },
          [](const action::ShowRoster&) { return std::string("show roster"); },
          [](const action::ShowFailure& a) { return "show failure " + std::to_string(a.cause); },
          [](const action::ShowStatisticsFailure& a) {
            return "show statistics failure " + std::to_string(a.cause);
          },
          [](const action::RecallStatistics& a) { return "recall" + std::to_string(a.fetch); },
          [](const action::ShowRecalled&) { return std::string("show recalled"); },
          [](const action::ShowOutOfBattle& a) {
            return std::string(a.battle_over ? "battle over" : "away");
          },
          [](const action::ResumeBattleView&) { return std::string("back"); },
          [](const action::ToggleOverlay&) { return std::string("toggle"); },
          [](const action::PrepareConnection&) { return std::string("warm"); },
          [](const action::Say& a) { return narrow(a.key); },
          [](const action::SayFailureCause& a) { return "cause " + std::to_string(a.cause); },
          [](const action::SayCopyFailureHints&) { return std::string("copy hints"); },
          [](const action::Note&) { return std::string(); },
      },
      action);
}

// Plays the session's part: the players file's stamp at each poll (a new one after
// "P*", which stands for a rewrite of the file and a poll), and the answer to each
// read of it.
class Runner {
 public:
  explicit Runner(bool presence = false) : presence_(presence) {}

  std::string feed(std::string_view line) {
    std::string out;
    for (TableEvent table_event : events(line)) {
      if (std::holds_alternative<Rewritten>(table_event)) {
        ++version_;
        table_event = event::Poll{true, kRecording, std::nullopt};
      }
      FlowEvent e = std::visit(
          Overloaded{[](Rewritten) -> FlowEvent { return event::Stop{}; },
                     [](auto& flow_event) -> FlowEvent { return std::move(flow_event); }},
          table_event);
      if (auto* poll = std::get_if<event::Poll>(&e); poll && !flow.players_file().empty()) {
        poll->players_file = stamp();
      }
      handle(std::move(e), out);
    }
    return out;
  }
  BattleFlow flow;

 private:
  void handle(FlowEvent e, std::string& out) {
    for (const FlowAction& a : flow.handle(std::move(e))) {
      const std::string w = written(a);
      const bool of_presence = w == "away" || w == "back" || w == "reread" || w == "warm";
      if (!w.empty() && (presence_ || !of_presence)) out += (out.empty() ? "" : " | ") + w;
      if (const auto* show = std::get_if<action::ShowPlayersFile>(&a)) {
        handle(event::PlayersFileRead{show->on_request, true, stamp(), true, true}, out);
      }
    }
  }
  FileStamp stamp() const { return {version_, {}}; }
  std::uintmax_t version_ = 1;
  const bool presence_;
};

// The actions of the events after `setup`, which only brings the flow where the
// row starts; the presence refresh of each poll only with `presence`.
std::string run(std::string_view setup, std::string_view line, bool presence = false) {
  Runner runner(presence);
  (void)runner.feed(setup);
  return runner.feed(line);
}

// A battle on, fetched by the capture hotkey with statistics: automatic fetches
// are armed, and players_1.json is the battle's players file.
constexpr std::string_view kArmed = "Px2 F1 cap+1 copy1 roster1 exp1";
// The same, and that battle over.
constexpr std::string_view kArmedInGarage = "Px2 F1 cap+1 copy1 roster1 exp1 .x6";

// The actions of all the row's events form one string, so a missing, extra or misplaced action
// fails the row. An empty string demands that nothing but notes and presence refreshes came.
struct Row {
  const char* rule;
  std::string_view setup;
  std::string_view events;
  std::string_view actions;
};

TEST(BattleFlow, Rules) {
  const Row rows[] = {
      // The capture hotkey.
      {"F1 in a battle: roster at once, then the players file", "Px2",
       "F1 cap+1 copy1 roster1 exp1",
       "start_players_fetch | using_recording_folder | start1 hotkey | show roster | "
       "keep players_1.json | show players"},
      {"F1 with no recording folder", "", "F1?", "start_players_fetch | active_folder_not_found"},
      {"F1 whose capture fails gives the hints", "Px2", "F1 cap-1",
       "start_players_fetch | using_recording_folder | start1 hotkey | copy hints"},
      {"F1 without statistics: the file goes, the roster's cells say why", "Px2 F1 cap+1 copy1",
       "roster1 exp1~",
       "show roster | delete players_1.json | show statistics failure 1 | recall1"},
      {"F1 without statistics nor roster: the status line", "Px2 F1 cap+1 copy1", "exp1~",
       "delete players_1.json | show failure 1"},
      {"F1's export fails after the roster", "Px2 F1 cap+1 copy1 roster1", "exp1!5",
       "export_error | cause 5 | show statistics failure 5 | recall1"},
      {"F1's export fails before any roster", "Px2 F1 cap+1 copy1", "exp1!4",
       "export_error | cause 4 | show failure 4"},
      {"F1 during a fetch joins it", "Px2 F1", "F1", "fetch_already_running"},
      // Remembered numbers after a failure.
      {"the history's answer about the failed roster is shown",
       "Px2 F1 cap+1 copy1 roster1 exp1!5", "recalled1", "show recalled"},
      {"... not after the battle's end", "Px2 F1 cap+1 copy1 roster1 exp1!5 .x6", "recalled1", ""},
      {"... nor once the next battle's fetch runs",
       "Px2 F1 cap+1 copy1 roster1 exp1!5 .x6 Px2 F1 cap+2 copy2 roster2", "recalled1", ""},
      {"... nor for a failure without a roster", "Px2 F1 cap+1 copy1 exp1!5", "recalled1", ""},
      {"a slow roster is said", "Px2 F1 cap+1", "slow1", "waiting_for_roster"},
      // The battle's end.
      {"a battle's end deletes its players file and clears the overlay", kArmed, ".x5 .",
       "delete players_1.json | battle over"},
      {"five polls without the recording are still the battle", kArmed, ".x5 P", ""},
      // The automatic flow.
      {"no automatic fetch before the hotkey brought statistics", "", "Px2 .x6 Px2", ""},
      {"no automatic fetch after a hotkey fetch without statistics",
       "Px2 F1 cap+1 copy1 exp1~ .x6", "Px2", ""},
      {"armed: each new battle is fetched", kArmedInGarage, "Px2 cap+2 copy2 roster2 exp2",
       "auto_new_battle | start2 auto | show roster | keep players_2.json | show players | "
       "auto_players_received"},
      {"an automatic capture that fails says so; the overlay stays", kArmedInGarage,
       "Px2 cap-2", "auto_new_battle | start2 auto | auto_copy_failed"},
      {"an automatic fetch joined by F1 reports like the hotkey's", kArmedInGarage,
       "Px2 F1 cap-2",
       "auto_new_battle | start2 auto | fetch_already_running | auto_copy_failed | copy hints"},
      {"an automatic export that fails is told on the console only", kArmedInGarage,
       "Px2 cap+2 copy2 exp2!5", "auto_new_battle | start2 auto | auto_export_error | cause 5"},
      {"... on the overlay too once F1 joined it", kArmedInGarage, "Px2 cap+2 F1 copy2 exp2!5",
       "auto_new_battle | start2 auto | fetch_already_running | auto_export_error | cause 5 | "
       "show failure 5"},
      {"an automatic fetch without statistics is kept", kArmedInGarage, "Px2 cap+2 copy2 exp2~",
       "auto_new_battle | start2 auto | keep players_2.json | show players | "
       "auto_players_received"},
      {"a battle the hotkey fetched before it latched is not fetched again", kArmedInGarage,
       "P F1 cap+2 copy2 exp2 P", "start_players_fetch | using_recording_folder | start2 hotkey | "
       "keep players_2.json | show players"},
      // A slow fetch never hides the next battle.
      {"a battle that ends during its fetch abandons it and clears the overlay; the next "
       "battle is fetched, the old fetch's late words are dropped",
       kArmedInGarage, "Px2 cap+2 copy2 roster2 .x6 Px2 roster2 exp2!5 roster3",
       "auto_new_battle | start2 auto | show roster | abandon2 | battle over | "
       "auto_new_battle | start3 auto | show roster"},
      {"an abandoned fetch's players file goes", kArmedInGarage, "Px2 cap+2 .x6 exp2",
       "auto_new_battle | start2 auto | abandon2 | battle over | delete players_2.json"},
      {"the capture's retries end with the battle", kArmedInGarage, "Px2 .x6 cap-2",
       "auto_new_battle | start2 auto | abandon2 | battle over"},
      {"a hotkey fetch ends with its battle too", "Px2 F1 cap+1 copy1", ".x6 exp1",
       "abandon1 | battle over | delete players_1.json"},
      // F1 as a battle latches: one export, whichever comes first.
      {"F1 just before the latch: the hotkey's fetch is the battle's", kArmedInGarage,
       "P F1 P", "start_players_fetch | using_recording_folder | start2 hotkey"},
      {"F1 just after the latch joins the automatic fetch", kArmedInGarage, "Px2 F1",
       "auto_new_battle | start2 auto | fetch_already_running"},
      {"F1 just after the automatic fetch brought statistics shows them", kArmedInGarage,
       "Px2 cap+2 copy2 exp2 F1",
       "auto_new_battle | start2 auto | keep players_2.json | show players | "
       "auto_players_received | players_fetched_already | show players"},
      {"F1 after an automatic fetch without statistics fetches again", kArmedInGarage,
       "Px2 cap+2 copy2 exp2~ F1",
       "auto_new_battle | start2 auto | keep players_2.json | show players | "
       "auto_players_received | start_players_fetch | using_recording_folder | start3 hotkey"},
      // The overlay hotkey and the stop.
      {"F2 with no players file", "Px2", "F2", "overlay_no_players_json"},
      {"F2 with this battle's players file", kArmed, "F2", "show players"},
      {"F2 after the battle's end", kArmedInGarage, "F2", "overlay_no_players_json"},
      {"F2 with an overlay running toggles it", kArmed, "F2+", "toggle"},
      {"F2 with an overlay running toggles it, players file or not", "", "F2+", "toggle"},
      {"a stop abandons the fetch", "Px2 F1", "stop", "abandon1"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(run(row.setup, row.events), row.actions) << row.rule;
  }
}

TEST(BattleFlow, Presence) {
  const Row rows[] = {
      {"the first poll without the recording clears the tables; it is the battle still",
       kArmed, ".", "away"},
      {"back in battle, the players file is read again", kArmed, ". P", "away | warm | reread"},
      {"a players file rewritten in battle is read again", kArmed, "P*", "reread"},
      {"one that stands still is not", kArmed, "P P", ""},
      {"the roster comes back with its battle", "Px2 F1 cap+1 copy1 roster1", ". P",
       "away | warm | back"},
      {"no battle view, nothing to clear", kArmedInGarage, ".", ""},
      {"the next battle's first sighting brings the view back and opens the connections",
       kArmedInGarage, "P", "warm | back"},
      {"the connections are opened once per sighting", "", "P P . P",
       "warm | away | warm | back"},
      {"a failure's status line is cleared too", "Px2 F1 cap+1 copy1 exp1!5", ".", "away"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(run(row.setup, row.events, true), row.actions) << row.rule;
  }
}

TEST(BattleFlow, AfterABattleTheNextChangeIsWorthAPollAtOnce) {
  Runner runner;
  (void)runner.feed(kArmedInGarage);
  EXPECT_TRUE(runner.flow.awaiting_recording());
  EXPECT_FALSE(runner.flow.fetching());
  (void)runner.feed("P");
  EXPECT_FALSE(runner.flow.awaiting_recording());
}

}  // namespace
}  // namespace quillfen::monitor
