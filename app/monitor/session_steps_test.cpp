// The session loop without Windows: polls, keys and a fetch's reports go through
// the flow, and what it answers is carried out on real files of a temporary
// working folder and on effects that write down what the overlay, the console and
// the workers would have been asked.
#include "app/monitor/session_steps.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/i18n/keys.h"
#include "app/i18n/localization.h"
#include "test_support/temp_dir.h"

namespace quillfen::monitor {
namespace {

namespace fs = std::filesystem;
using test::TempDir;
using test::write_file;

constexpr const char* kTwoPlayers = R"([
  {"account_id":1,"nickname":"Me","team_number":1,"is_author":true,"battles":10},
  {"account_id":2,"nickname":"Foe","team_number":2,"battles":20}])";
constexpr const char* kThreePlayers = R"([
  {"account_id":1,"nickname":"Me","team_number":1,"is_author":true,"battles":10},
  {"account_id":2,"nickname":"Foe","team_number":2,"battles":20},
  {"account_id":3,"nickname":"Mate","team_number":1,"battles":30}])";

std::string narrow(std::wstring_view text) { return std::string(text.begin(), text.end()); }

// Writes down every effect as a short line.
class RecordedEffects : public SessionEffects {
 public:
  void start_fetch(const action::StartFetch& start) override {
    add("start" + std::to_string(start.fetch) +
        (start.capture_attempts > 1 ? " auto" : " hotkey"));
  }
  void abandon_fetch(FetchId fetch) override { add("abandon" + std::to_string(fetch)); }
  void keep_players_file(const fs::path& players_file, const std::optional<std::string>& text,
                         std::int64_t fetched_at) override {
    add("keep " + players_file.filename().string() + (text ? "" : " unread") +
        (fetched_at == clock ? "" : " at another time"));
  }
  void recall_statistics(FetchId fetch, std::vector<std::uint32_t> accounts) override {
    std::string line = "recall" + std::to_string(fetch);
    for (std::uint32_t a : accounts) line += " " + std::to_string(a);
    add(line);
  }
  std::int64_t unix_now() override { return clock; }
  void publish(const overlay::OverlaySnapshot& snapshot, bool show_windows) override {
    std::string line = "overlay";
    if (!snapshot.players.empty()) line += " " + std::to_string(snapshot.players.size()) + " players";
    if (snapshot.statistics_pending) line += " pending";
    if (!snapshot.met_before.empty()) line += " met " + std::to_string(snapshot.met_before.size());
    if (snapshot.session) line += " session " + std::to_string(snapshot.session->battles);
    for (const overlay::OverlayPlayer& p : snapshot.players) {
      if (p.remembered) line += " remembered " + std::to_string(p.account_id);
    }
    if (!snapshot.status_text.empty()) line += " '" + narrow(snapshot.status_text) + "'";
    line += snapshot.in_battle ? " in battle" : " out of battle";
    if (show_windows) line += " shown";
    add(line);
  }
  void toggle_overlay() override { add("toggle"); }
  void prepare_connection() override { add("warm"); }
  void look_up_met_before(std::uint64_t lookup, std::int64_t author,
                          std::vector<std::int64_t> accounts) override {
    std::string line = "lookup" + std::to_string(lookup) + " by " + std::to_string(author) + ":";
    for (std::int64_t a : accounts) line += " " + std::to_string(a);
    add(line);
  }
  void log_line(const std::wstring& line, logging::Severity, bool console) override {
    if (console) add("say '" + narrow(line) + "'");
  }

  std::int64_t clock = 1'000'000;

  // The lines since the last call.
  std::vector<std::string> take() { return std::exchange(lines_, {}); }

 private:
  void add(std::string line) { lines_.push_back(std::move(line)); }
  std::vector<std::string> lines_;
};

using Lines = std::vector<std::string>;

std::string said(std::wstring_view key) { return "say '" + narrow(i18n::localized(key)) + "'"; }

struct SessionLoop : ::testing::Test {
  // The console lines in English, as the checks spell them.
  SessionLoop() { i18n::load_language(0); }
  TempDir dir;
  const fs::path recording = dir / "recording_Me.wotbreplay";
  const fs::path players_file = dir / "players_1.json";
  RecordedEffects effects;
  SessionSteps steps{effects, config::kWargaming};
};

TEST_F(SessionLoop, PollLatchFetchBattleEndNextBattle) {

  // Poll and latch: without a first capture hotkey, a battle is only noted.
  steps.poll(false, recording);
  EXPECT_EQ(effects.take(), Lines{"overlay out of battle"});
  steps.poll(true, recording);
  steps.poll(true, recording);
  EXPECT_TRUE(steps.flow().latched());
  EXPECT_EQ(effects.take(), (Lines{"warm", "overlay in battle"}));

  // Fetch: F1, the roster at once, then the players file.
  steps.handle(event::FetchKey{recording, false});
  EXPECT_EQ(effects.take(), (Lines{said(i18n::keys::start_players_fetch), "start1 hotkey"}));
  steps.handle(event::CaptureEnded{1, true});
  steps.handle(event::RosterInCopy{1});
  steps.handle(event::RosterReady{1, std::vector<overlay::OverlayPlayer>(2)});
  EXPECT_EQ(effects.take(), Lines{"overlay 2 players pending in battle shown"});
  write_file(players_file, kTwoPlayers);
  steps.handle(event::ExportEnded{1, kCauseNone, true, players_file});
  EXPECT_EQ(effects.take(), (Lines{"keep players_1.json", "overlay 2 players in battle shown"}));

  // A players file rewritten in battle is read again; one that stands still is not.
  steps.poll(true, recording);
  EXPECT_EQ(effects.take(), Lines{});
  write_file(players_file, kThreePlayers);
  steps.poll(true, recording);
  EXPECT_EQ(effects.take(), Lines{"overlay 3 players in battle"});

  // Battle end: the tables go at the first poll without the recording, the players
  // file at the sixth.
  steps.poll(false, recording);
  EXPECT_EQ(effects.take(), Lines{"overlay out of battle"});
  for (int poll = 0; poll < 5; ++poll) steps.poll(false, recording);
  EXPECT_FALSE(fs::exists(players_file));
  EXPECT_EQ(effects.take(), Lines{"overlay out of battle"});
  steps.handle(event::OverlayKey{false});
  EXPECT_EQ(effects.take(), Lines{said(i18n::keys::overlay_no_players_json)});

  // Next battle: the hotkey's statistics armed the automatic fetch.
  steps.poll(true, recording);
  steps.poll(true, recording);
  EXPECT_EQ(effects.take(), (Lines{"warm", "overlay in battle",
                                   said(i18n::keys::auto_new_battle), "start2 auto"}));
  steps.handle(event::Stop{});
  EXPECT_EQ(effects.take(), Lines{"abandon2"});
}

// The roster goes on screen before the history is asked; its answer repaints the
// players on show and stays with every later view of this battle, not the next.
TEST_F(SessionLoop, TheHistorysCellsFollowTheRosterAndStayForTheBattle) {
  steps.poll(true, recording);
  steps.poll(true, recording);
  steps.handle(event::FetchKey{recording, false});
  steps.handle(event::CaptureEnded{1, true});
  std::vector<overlay::OverlayPlayer> roster(2);
  roster[0].account_id = 1;
  roster[0].is_author = true;
  roster[1].account_id = 2;
  (void)effects.take();
  steps.handle(event::RosterReady{1, roster});
  EXPECT_EQ(effects.take(),
            (Lines{"overlay 2 players pending in battle shown", "lookup1 by 1: 1 2"}));
  steps.handle(event::MetBeforeFound{1, {4, 2, 1000}, {{2, 1, 1, 2, 0, 100}}});
  EXPECT_EQ(effects.take(), Lines{"overlay 2 players pending met 1 session 4 in battle"});
  write_file(players_file, kThreePlayers);
  steps.handle(event::ExportEnded{1, kCauseNone, true, players_file});
  EXPECT_EQ(effects.take(),
            (Lines{"keep players_1.json", "overlay 3 players met 1 session 4 in battle shown"}));

  for (int poll = 0; poll < 6; ++poll) steps.poll(false, recording);
  (void)effects.take();
  steps.poll(true, recording);
  steps.poll(true, recording);
  steps.handle(event::FetchKey{recording, false});
  steps.handle(event::CaptureEnded{2, true});
  (void)effects.take();
  steps.handle(event::RosterReady{2, roster});
  // The first battle's numbers are an hour's memory now; the history cells are not.
  EXPECT_EQ(effects.take(),
            (Lines{"overlay 2 players pending remembered 1 remembered 2 in battle shown",
                   "lookup2 by 1: 1 2"}));
}

// A players file that went missing under the flow's feet is answered like none at
// all, and the flow keeps it for the battle's end.
TEST_F(SessionLoop, F2WithThePlayersFileGoneSaysSo) {
  steps.poll(true, recording);
  steps.poll(true, recording);
  steps.handle(event::FetchKey{recording, false});
  steps.handle(event::CaptureEnded{1, true});
  write_file(players_file, "not json");
  steps.handle(event::ExportEnded{1, kCauseNone, true, players_file});
  (void)effects.take();
  fs::remove(players_file);
  steps.handle(event::OverlayKey{false});
  EXPECT_EQ(effects.take(), Lines{said(i18n::keys::overlay_no_players_json)});
  steps.handle(event::OverlayKey{true});
  EXPECT_EQ(effects.take(), Lines{"toggle"});
}

// A battle's kept numbers paint the next battle's roster at once, for an hour; a
// failure after the roster asks the history about the players without numbers,
// and its answer fills them in.
TEST_F(SessionLoop, RememberedNumbersInTheRosterAndAfterAFailure) {
  steps.poll(true, recording);
  steps.poll(true, recording);
  steps.handle(event::FetchKey{recording, false});
  steps.handle(event::CaptureEnded{1, true});
  write_file(players_file, kTwoPlayers);
  steps.handle(event::ExportEnded{1, kCauseNone, true, players_file});
  for (int poll = 0; poll < 6; ++poll) steps.poll(false, recording);
  (void)effects.take();

  std::vector<overlay::OverlayPlayer> roster(3);
  for (std::uint32_t i = 0; i < 3; ++i) roster[i].account_id = i + 2;  // 2 known, 3 and 4 not
  effects.clock += 59 * 60;
  steps.poll(true, recording);
  steps.poll(true, recording);
  steps.handle(event::CaptureEnded{2, true});
  steps.handle(event::RosterReady{2, roster});
  EXPECT_EQ(effects.take().back(), "overlay 3 players pending remembered 2 in battle shown");
  steps.handle(event::ExportEnded{2, 5, false, {}});
  EXPECT_EQ(effects.take().back(), "recall2 2 3 4");
  RecalledStatistics known{{3u, overlay::RememberedStatistics{40u, 50.0f, 900.0f, 10}}};
  steps.handle(event::StatisticsRecalled{2, known});
  EXPECT_EQ(effects.take(), Lines{"overlay 3 players remembered 2 remembered 3 in battle shown"});
  for (int poll = 0; poll < 6; ++poll) steps.poll(false, recording);

  // Past the hour, the roster waits for its own numbers.
  effects.clock += 2 * 60;
  steps.poll(true, recording);
  steps.poll(true, recording);
  steps.handle(event::CaptureEnded{3, true});
  (void)effects.take();
  steps.handle(event::RosterReady{3, roster});
  EXPECT_EQ(effects.take(), Lines{"overlay 3 players pending in battle shown"});
}

}  // namespace
}  // namespace quillfen::monitor
