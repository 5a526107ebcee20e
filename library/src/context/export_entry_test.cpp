#include "quillfen/library.h"

#include "test_support/environment.h"
#include "test_support/library_context.h"
#include "test_support/recording_builder.h"
#include "test_support/standin_api.h"
#include "test_support/temp_dir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using quillfen::test::TempDir;

// The path as the front end hands it over: UTF-16 code units.
std::u16string utf16(const fs::path& path) { return path.u16string(); }

// A Wargaming context asking `api_base` with `ids`.
quillfen::context::ContextHandle wg_context(std::string api_base = "",
                                            std::optional<std::string> ids = "test-id") {
  return quillfen::test::make_test_context(
      quillfen::publisher_api::wargaming(),
      quillfen::test::TestContextSettings{.api_base = std::move(api_base),
                                          .application_ids = std::move(ids)});
}

int32_t export_with(const quillfen::context::ContextHandle& context, const fs::path& input,
                    const fs::path& output) {
  return quillfen_export(context.get(), utf16(input).c_str(), utf16(output).c_str(), nullptr);
}

TEST(ExportPlayers, NullPathsReturnMinusOneAndTouchNothing) {
  TempDir dir;
  const std::u16string some = utf16(dir / "x.json");
  const auto context = wg_context();
  EXPECT_EQ(quillfen_export(context.get(), nullptr, some.c_str(), nullptr), -1);
  EXPECT_EQ(quillfen_export(context.get(), some.c_str(), nullptr, nullptr), -1);
  EXPECT_EQ(quillfen_export(context.get(), nullptr, nullptr, nullptr), -1);
  EXPECT_EQ(quillfen_export(nullptr, some.c_str(), some.c_str(), nullptr), -1);
  EXPECT_TRUE(fs::is_empty(dir.path()));
}

// A recording without players needs no request, so this runs without a server.
TEST(ExportPlayers, WritesIntoAFolderChainThatDoesNotExistYet) {
  TempDir dir;
  quillfen::test::RecordingBuilder empty;
  empty.header();
  quillfen::test::write_file(dir / "data.wotreplay", empty.bytes());
  const fs::path output = dir.path() / fs::path(u8"новая") / "deeper" / "players_1.json";
  EXPECT_EQ(export_with(wg_context(), dir / "data.wotreplay", output), 0);
  EXPECT_EQ(quillfen::test::read_file(output), "[]\n");
}

TEST(ExportPlayers, AFailedExportLeavesTheEarlierFile) {
  TempDir dir;
  quillfen::test::write_file(dir / "short.wotreplay", "abc");
  quillfen::test::write_file(dir / "players.json", "earlier");
  EXPECT_EQ(export_with(wg_context(), dir / "short.wotreplay", dir / "players.json"), 1);
  EXPECT_EQ(quillfen::test::read_file(dir / "players.json"), "earlier");
}

// A version whose roster is not read fails, naming the version; an empty
// recording of a current version is still an empty battle (above).
TEST(ExportPlayers, AnOldVersionWhoseRosterIsNotReadFailsNamingIt) {
  TempDir dir;
  quillfen::test::RecordingBuilder old;
  old.old_header("5.6.0", std::string(32, 'F'))
      .base_player_create("fwiff0", quillfen::test::pickle_base_player_create_args({}))
      .packet(8, std::string("\0\0\0\0\x2b\0\0\0", 8) + "roster as a pickle");
  quillfen::test::write_file(dir / "data.wotreplay", old.bytes());
  EXPECT_EQ(export_with(wg_context(), dir / "data.wotreplay", dir / "players.json"), 1);
  EXPECT_EQ(quillfen_last_export_failure(), QUILLFEN_FAILURE_OTHER);
  EXPECT_NE(std::string(quillfen_last_export_failure_message()).find("game version 5.6.0"),
            std::string::npos)
      << quillfen_last_export_failure_message();
  EXPECT_FALSE(fs::exists(dir / "players.json"));
}

// Two players of two teams in a platoon-less battle; the tank is not in any list
// this program loaded, so the roster carries its id only.
std::string two_player_recording() {
  using namespace quillfen::test;
  const auto player = [](std::uint32_t account, std::string nick, std::uint32_t team) {
    Player p;
    p.account_id = account;
    p.nickname = std::move(nick);
    p.team_number = team;
    p.serialized_veh_data = std::vector<std::uint8_t>{0x01, 0x0A, 0x42};
    return p;
  };
  Player author = player(3001, "Early_Author", 1);
  author.clan_tag = "EA";
  BasePlayerCreateArgsContent args;
  args.accounts = {{3001, 3002}};
  args.categories = {{{3001, 0}, {3002, 1}}};
  RecordingBuilder rec;
  rec.header().base_player_create("Early_Author", pickle_base_player_create_args(args));
  rec.arena_update({author, player(3002, "Early_Enemy", 2)});
  return rec.bytes();
}

// The stages a growing data file goes through as the battle loads: only the last
// one holds the roster. Nothing else counts as one, and a null path is no roster.
TEST(RecordingHasRoster, OnlyOnceTheGameWroteThePlayers) {
  TempDir dir;
  const std::string whole = two_player_recording();
  quillfen::test::RecordingBuilder header;
  header.header();
  quillfen::test::BasePlayerCreateArgsContent args;
  args.accounts = {{3001, 3002}};
  quillfen::test::RecordingBuilder login;
  login.header().base_player_create(
      "Early_Author", quillfen::test::pickle_base_player_create_args(args));
  const struct {
    const char* name;
    std::string bytes;
    int expected;
  } cases[] = {
      {"three bytes", "abc", 0},
      {"the header alone", header.bytes(), 0},
      {"header and login packet", login.bytes(), 0},
      {"cut inside the roster", whole.substr(0, whole.size() - 5), 0},
      {"the roster written", whole, 1},
  };
  for (const auto& c : cases) {
    quillfen::test::write_file(dir / "data.wotreplay", c.bytes);
    EXPECT_EQ(quillfen_recording_has_roster(utf16(dir / "data.wotreplay").c_str()), c.expected) << c.name;
  }
  EXPECT_EQ(quillfen_recording_has_roster(utf16(dir / "missing.wotreplay").c_str()), 0);
  EXPECT_EQ(quillfen_recording_has_roster(nullptr), 0);
}

struct RosterCalls {
  std::vector<std::string> texts;
  bool output_existed = false;  // the players file, when the roster arrived
  std::filesystem::path output;
};

void on_roster(const char* text, void* context) {
  auto* calls = static_cast<RosterCalls*>(context);
  calls->texts.emplace_back(text);
  calls->output_existed = calls->output_existed || fs::exists(calls->output);
}

class EarlyRoster : public ::testing::Test {
 protected:
  int export_with_roster(const std::string& recording) {
    quillfen::test::write_file(dir_ / "data.wotreplay", recording);
    calls_.output = dir_ / "players.json";
    const std::u16string input = utf16(dir_ / "data.wotreplay");
    const std::u16string output = utf16(calls_.output);
    quillfen_export_options options{};
    options.on_roster = &on_roster;
    options.roster_context = &calls_;
    return quillfen_export(context_.get(), input.c_str(), output.c_str(), &options);
  }

  quillfen::test::StandinApi api_;
  TempDir dir_;
  quillfen::test::ScopedEnvironment log_{"LOCALAPPDATA", (dir_ / "appdata").string()};
  quillfen::context::ContextHandle context_ = wg_context(api_.base_url(), "early-id");
  RosterCalls calls_;
};

// The roster comes once, before the players file, with every player and no
// statistics; the file at the end is the one an export without it writes.
TEST_F(EarlyRoster, ComesOnceBeforeTheStatisticsAndLeavesTheFileAsItWas) {
  api_.set_accounts(R"({"3001": {"statistics": {"all": {"battles": 50, "wins": 30,
                         "damage_dealt": 60000}}}, "3002": null})");
  api_.add_faults(R"([{"kind": "slow", "ms": 200, "times": -1}])");
  ASSERT_EQ(export_with_roster(two_player_recording()), 0);
  EXPECT_EQ(quillfen_last_export_failure(), QUILLFEN_FAILURE_NONE);
  ASSERT_EQ(calls_.texts.size(), 1u);
  EXPECT_FALSE(calls_.output_existed);
  const std::string& roster = calls_.texts.front();
  for (const char* member : {"\"Early_Author\"", "\"Early_Enemy\"", "\"clan_tag\": \"EA\"",
                             "\"team_number\": 2", "\"tank_id\": 2561"}) {
    EXPECT_NE(roster.find(member), std::string::npos) << member << " in " << roster;
  }
  EXPECT_EQ(roster.find("\"battles\""), std::string::npos) << roster;
  const std::string written = quillfen::test::read_file(calls_.output);
  EXPECT_NE(written.find("\"battles\": 50"), std::string::npos) << written;

  const fs::path again = dir_ / "again.json";
  ASSERT_EQ(export_with(context_, dir_ / "data.wotreplay", again), 0);
  EXPECT_EQ(quillfen::test::read_file(again), written);
}

// Failed statistics: the roster was handed over all the same, the export fails
// with its cause and writes nothing. A recording that cannot be read brings no
// roster at all.
TEST_F(EarlyRoster, FailedStatisticsStillBroughtTheRosterAnUnreadableRecordingNone) {
  api_.add_faults(
      R"([{"kind": "api_error", "code": 407, "message": "INVALID_APPLICATION_ID", "times": -1}])");
  EXPECT_EQ(export_with_roster(two_player_recording()), 1);
  EXPECT_EQ(quillfen_last_export_failure(), QUILLFEN_FAILURE_APPLICATION_ID_REFUSED);
  EXPECT_EQ(calls_.texts.size(), 1u);
  EXPECT_FALSE(fs::exists(calls_.output));

  calls_.texts.clear();
  EXPECT_EQ(export_with_roster("abc"), 1);
  EXPECT_TRUE(calls_.texts.empty());
}


namespace author_rule {

using quillfen::test::Player;
using quillfen::test::RecordingBuilder;

// Two teams of two; `login` is the name in the login packet, none without one.
std::string recording(const std::optional<std::string>& login,
                      const std::vector<std::string>& nicknames) {
  std::vector<Player> players;
  quillfen::test::BasePlayerCreateArgsContent args;
  args.accounts.emplace();
  for (std::size_t i = 0; i < nicknames.size(); ++i) {
    Player p;
    p.account_id = 5001 + static_cast<std::uint32_t>(i);
    p.nickname = nicknames[i];
    p.team_number = 1 + static_cast<std::uint32_t>(i % 2);
    players.push_back(p);
    args.accounts->push_back(p.account_id);
  }
  RecordingBuilder rec;
  rec.header();
  if (login) rec.base_player_create(*login, quillfen::test::pickle_base_player_create_args(args));
  rec.arena_update(players);
  return rec.bytes();
}

// The nicknames marked as author in a players file, in file order.
std::vector<std::string> authors_in(const std::string& players_file) {
  std::vector<std::string> authors;
  for (const auto& player : nlohmann::json::parse(players_file)) {
    if (player.value("is_author", false)) authors.push_back(player.at("nickname"));
  }
  return authors;
}

void keep_roster(const char* text, void* context) { *static_cast<std::string*>(context) = text; }

// One rule for the author, in the roster handed over early and in the file: the
// login packet's name, else the recording folder's; both matched after full
// Unicode lower-casing, never on ASCII letters alone ("Вася_1" and "петя_1" share
// only "1").
TEST(ExportAuthor, OneRuleInTheRosterAndTheFile) {
  const std::vector<std::string> roster = {"Вася_1", "Early_Enemy", "петя_1", "İstanbul_Tank"};
  const struct {
    const char* name;
    std::optional<std::string> login;
    const char* hint;
    std::vector<std::string> expected;
  } cases[] = {
      {"the login packet names the author", "EARLY_ENEMY", "recording___Вася_1__.wotbreplay",
       {"Early_Enemy"}},
      {"no login packet: the folder's name", std::nullopt, "recording___Early_Enemy__.wotbreplay",
       {"Early_Enemy"}},
      {"no login packet: the folder's short form", std::nullopt, "recording_ПЕТЯ_1.tbreplay",
       {"петя_1"}},
      {"full lower-casing: İ is i and a combining dot", "i\u0307stanbul_tank", nullptr,
       {"İstanbul_Tank"}},
      {"the folder names nobody of the roster", std::nullopt, "recording___Someone__.wotbreplay",
       {}},
      {"a login that names nobody: the folder does not count", "Someone",
       "recording___Early_Enemy__.wotbreplay", {}},
      {"a folder name of another shape", std::nullopt, "Early_Enemy", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    quillfen::test::StandinApi api;
    TempDir dir;
    const quillfen::test::ScopedEnvironment log("LOCALAPPDATA", (dir / "appdata").string());
    const auto context = wg_context(api.base_url(), "author-id");
    quillfen::test::write_file(dir / "data.wotreplay", recording(c.login, roster));
    const std::u16string input = utf16(dir / "data.wotreplay");
    const std::u16string output = utf16(dir / "players.json");
    std::string early;
    quillfen_export_options options{};
    options.on_roster = &keep_roster;
    options.roster_context = &early;
    options.author_hint = c.hint;
    ASSERT_EQ(quillfen_export(context.get(), input.c_str(), output.c_str(), &options), 0)
        << quillfen_last_export_failure_message();
    EXPECT_EQ(authors_in(early), c.expected);
    EXPECT_EQ(authors_in(quillfen::test::read_file(dir / "players.json")), c.expected);
  }
}

}  // namespace author_rule

}  // namespace
