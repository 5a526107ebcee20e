// The battle flow's rules as a table: a line of events, the actions they bring.
//
// Events: "P" / "." a poll with / without the recording ("Px2", ".x6" repeat it);
// "F1" the capture hotkey (the recording found), "F1?" with no recording folder
// found; "F2" the overlay hotkey; "cap+N" / "cap-N" fetch N's capture succeeded /
// failed; "slowN" its roster is slow; "copyN" its copy holds the roster; "rosterN"
// the export handed over the roster; "expN" the export ended with statistics,
// "expN~" without, "expN!C" failed with cause C; "stop".
//
// Actions are written the same short way; notes and the presence refresh of each
// poll are left out.
#include "app/monitor/battle_flow.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace quillfen::monitor {
namespace {

namespace fs = std::filesystem;

// All events that name a recording name this one, so two battles in a row look the same by path. A
// row that sees start2 after kArmedInGarage therefore also shows that the battle's end forgot the
// fetched recording; were it still remembered, the flow would take the new battle for one already
// fetched.
const fs::path kRecording = "replays/recording_Me.wotbreplay";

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

// Words become events in their order, a repeated poll becoming several equal ones. The loop takes
// each word by value because the repeat suffix is cut off it before it is matched.
std::vector<FlowEvent> events(std::string_view line) {
  std::vector<FlowEvent> out;
  for (std::string word : split(line)) {
    FlowEvent e;
    int repeat = 1;
    // The test on the first character is needed because "exp1" holds an x too. For "Px2" the x is
    // at 1, so the repeat is 2 and the word shrinks to "P"; ".x6" gives six absent polls.
    if (const auto x = word.find('x'); x != std::string::npos && (word[0] == 'P' || word[0] == '.')) {
      repeat = std::stoi(word.substr(x + 1));
      word = word.substr(0, x);
    }
    // Reads the word at the time of the call; the argument is the length of what precedes the
    // digits: 4 for "copy2", 6 for "roster2", and 4 for "cap+2", whose sign takes index 3. With no
    // digits there, std::stoul throws, so a badly written row fails instead of passing as fetch 0.
    const auto number = [&](std::size_t from) {
      return static_cast<FetchId>(std::stoul(word.substr(from)));
    };
    using K = FlowEvent::Kind;
    if (word == "P" || word == ".") {
      e.kind = K::poll;
      e.present = word == "P";
      // Absent polls carry the path as well; the flow reads it only on the poll that reports a new
      // battle.
      e.recording = kRecording;
    } else if (word == "F1" || word == "F1?") {
      e.kind = K::fetch_key;
      // "F1?" leaves the path empty, which is how the flow learns that no recording was found. It
      // returns on that before it looks at found_in_replays_folder, so the flag can be set for
      // both forms.
      if (word == "F1") e.recording = kRecording;
      e.found_in_replays_folder = true;
    } else if (word == "F2") {
      e.kind = K::overlay_key;
    } else if (word == "stop") {
      e.kind = K::stop;
    } else if (word.starts_with("cap")) {
      e.kind = K::capture_ended;
      e.ok = word[3] == '+';
      e.fetch = number(4);
    } else if (word.starts_with("slow")) {
      e.kind = K::roster_slow;
      e.fetch = number(4);
    } else if (word.starts_with("copy")) {
      e.kind = K::roster_in_copy;
      e.fetch = number(4);
    } else if (word.starts_with("roster")) {
      e.kind = K::roster_ready;
      e.fetch = number(6);
    } else if (word.starts_with("exp")) {
      e.kind = K::export_ended;
      // Finds where the fetch number stops. For "exp2!5" that is index 4, so the number is "2" and
      // the cause "5". For "exp1" it is npos; the huge count this gives substr is cut at the end
      // of the word, leaving "1".
      const std::size_t end = word.find_first_of("~!", 3);
      e.fetch = static_cast<FetchId>(std::stoul(word.substr(3, end - 3)));
      // A bare number means success with statistics; either suffix means none.
      e.has_statistics = end == std::string::npos;
      if (end != std::string::npos && word[end] == '!') {
        e.cause = std::stoi(word.substr(end + 1));
        e.has_statistics = false;
      } else {
        // Only an export that succeeded names a file. That is why a late "exp2!5" from an
        // abandoned fetch brings no action, while a late "exp2" brings a delete.
        e.players_file = players_file(e.fetch);
      }
    } else {
      // A non-fatal failure: the misspelt word is reported and skipped, and the rest of the line
      // still runs.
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

// An empty result means the action is left out of the row. What a say carries besides its key is
// not written, so the rows check that using_recording_folder is said but not which folder it
// names.
std::string written(const FlowAction& a) {
  using K = FlowAction::Kind;
  switch (a.kind) {
    case K::start_fetch:
      // The action has no automatic flag, so the number of attempts tells the flows apart: 20 for
      // automatic, 1 for the hotkey. Raising the hotkey's count above 1 would make its fetches
      // read as auto here.
      return "start" + std::to_string(a.fetch) + (a.capture_attempts > 1 ? " auto" : " hotkey");
    case K::abandon_fetch: return "abandon" + std::to_string(a.fetch);
    case K::delete_players_file: return "delete " + a.players_file.string();
    case K::keep_players_file: return "keep " + a.players_file.string();
    case K::show_players_file: return "show players";
    case K::show_roster: return "show roster";
    case K::show_failure: return "show failure " + std::to_string(a.cause);
    case K::show_statistics_failure: return "show statistics failure " + std::to_string(a.cause);
    case K::show_battle_over: return "battle over";
    case K::refresh_presence: return "";
    case K::say: return narrow(a.key);
    case K::say_failure_cause: return "cause " + std::to_string(a.cause);
    case K::say_copy_failure_hints: return "copy hints";
    case K::note: return "";
  }
  // Reached only by a value outside the enumerators; the mark matches no expected action, so the
  // row fails.
  return "?";
}

// The actions of the events after `setup`, which only brings the flow where the
// row starts.
std::string run(std::string_view setup, std::string_view line) {
  // A new flow for each row, so fetch numbers start again at 1; after a setup that ran one fetch,
  // the row's own first fetch is 2.
  BattleFlow flow;
  for (const FlowEvent& e : events(setup)) (void)flow.handle(e);
  std::string out;
  for (const FlowEvent& e : events(line)) {
    for (const FlowAction& a : flow.handle(e)) {
      const std::string w = written(a);
      // Skipped before the separator is added, so a left-out action leaves no doubled bar.
      if (w.empty()) continue;
      if (!out.empty()) out += " | ";
      out += w;
    }
  }
  return out;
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
  // Rows are independent and start from their setup alone. In "P F1 cap+2 copy2 exp2 P", the first
  // P does not latch, F1 starts fetch 2, and copy2 records the path as fetched; the second P
  // latches, finds the same path and brings only a note, so no start3 appears.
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
       "roster1 exp1~", "show roster | delete players_1.json | show statistics failure 1"},
      {"F1 without statistics nor roster: the status line", "Px2 F1 cap+1 copy1", "exp1~",
       "delete players_1.json | show failure 1"},
      {"F1's export fails after the roster", "Px2 F1 cap+1 copy1 roster1", "exp1!5",
       "export_error | cause 5 | show statistics failure 5"},
      {"F1's export fails before any roster", "Px2 F1 cap+1 copy1", "exp1!4",
       "export_error | cause 4 | show failure 4"},
      {"F1 during a fetch joins it", "Px2 F1", "F1", "fetch_already_running"},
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
      {"a stop abandons the fetch", "Px2 F1", "stop", "abandon1"},
  };
  for (const Row& row : rows) {
    // EXPECT rather than ASSERT, so one broken rule does not hide the rows after it; the rule's
    // text names the row that failed.
    EXPECT_EQ(run(row.setup, row.events), row.actions) << row.rule;
  }
}

// Checks the two queries the session uses to choose its polling pace, which the table of actions
// cannot show.
TEST(BattleFlow, AfterABattleTheNextChangeIsWorthAPollAtOnce) {
  BattleFlow flow;
  for (const FlowEvent& e : events(kArmedInGarage)) (void)flow.handle(e);
  // Both conditions hold here: six absent polls ended the battle, and the last poll saw no
  // recording.
  EXPECT_TRUE(flow.awaiting_recording());
  // exp1 had already closed the fetch, so the battle's end had none to abandon.
  EXPECT_FALSE(flow.fetching());
  for (const FlowEvent& e : events("P")) (void)flow.handle(e);
  // One present poll does not latch a battle yet, so it is the last poll's sighting alone that
  // turns the answer to false.
  EXPECT_FALSE(flow.awaiting_recording());
}

}  // namespace
}  // namespace quillfen::monitor
