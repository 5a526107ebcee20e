#include "library/src/export/roster.h"

#include "test_support/library_log_capture.h"

#include <gtest/gtest.h>

namespace quillfen::exporting {
namespace {

using recording::DecodedStream;
using recording::packet::BasePlayerCreatePayload;
using recording::packet::BattleCategoryEntry;
using recording::packet::EntityMethodPayload;
using recording::packet::Player;
using recording::packet::UpdateArena;

// A packet as a reader would have decoded it.
struct Decoded {
  std::uint32_t type;
  recording::packet::Payload payload;
};

Decoded login(std::string author, std::vector<std::uint64_t> ids,
             std::optional<std::vector<BattleCategoryEntry>> categories = std::nullopt) {
  BasePlayerCreatePayload payload;
  payload.author_nickname = std::move(author);
  payload.args.account_database_ids = std::move(ids);
  payload.args.players_battle_categories_ids = std::move(categories);
  return {0, payload};
}

Decoded update(std::vector<Player> players) {
  EntityMethodPayload payload;
  payload.method_id = 47;
  payload.roster = UpdateArena{std::move(players)};
  return {8, payload};
}

Player player(std::uint32_t account, std::string nick, std::uint32_t team) {
  Player p;
  p.account_id = account;
  p.nickname = std::move(nick);
  p.team_number = team;
  return p;
}

PlayersList roster(std::vector<Decoded> packets, const TankLookup& lookup = {}) {
  DecodedStream stream;
  stream.reader = recording::ReaderKind::lenient;
  for (auto& p : packets) stream.append(p.type, 0, std::move(p.payload));
  return build_roster(stream, lookup);
}

const PlayerRecord& find(const PlayersList& list, std::uint32_t account) {
  for (const auto& r : list) {
    if (r.account_id == account) return r;
  }
  throw std::runtime_error("account " + std::to_string(account) + " not in the list");
}

std::vector<std::uint32_t> order(const PlayersList& list) {
  std::vector<std::uint32_t> ids;
  for (const auto& r : list) ids.push_back(r.account_id);
  return ids;
}

TEST(Roster, FirstNicknameStaysOtherFieldsTakeTheLastValue) {
  Player a1 = player(10, "Alpha", 1);
  a1.clan_tag = "AAA";
  a1.boosters = {"b1"};
  a1.serialized_veh_data = std::vector<std::uint8_t>{0x01, 0x0A};
  Player a2 = player(10, "Beta", 2);
  a2.clan_tag = "BBB";
  a2.serialized_veh_data = std::vector<std::uint8_t>{0x02};  // too short: keeps 2561
  Player nameless;
  nameless.account_id = 11;
  nameless.team_number = 1;
  const auto list = roster({update({a1}), update({a2, nameless})});
  const auto& r = find(list, 10);
  EXPECT_EQ(r.nickname, "Alpha");
  EXPECT_EQ(r.clan_tag, "BBB");
  EXPECT_EQ(r.team_number, 2u);
  EXPECT_EQ(r.tank_id, 2561);
  EXPECT_EQ(r.boosters, std::vector<std::string>{"b1"});  // an empty list does not replace
  EXPECT_EQ(find(list, 11).nickname, "");  // an absent nickname is the empty text
  EXPECT_FALSE(find(list, 11).clan_tag);
}

TEST(Roster, GunMarksAndPlatoonIdRules) {
  const struct {
    std::optional<std::int32_t> type;
    std::optional<std::uint32_t> level;
    std::optional<std::uint8_t> expected;
  } cases[] = {
      {-5, std::nullopt, 0},   {300, std::nullopt, 255}, {std::nullopt, 3u, 3},
      {std::nullopt, 1000u, 255}, {7, 2u, 7},            {std::nullopt, std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    Player p = player(1, "x", 1);
    if (c.type) p.gun_marks = recording::packet::GunMarks{*c.type};
    p.gunmarkerlevel = c.level;
    p.prebattle_id = 0;  // zero is no platoon
    const auto list = roster({update({p})});
    EXPECT_EQ(list.at(0).gunmarks, c.expected);
    EXPECT_FALSE(list.at(0).platoon_id);
  }
}

TEST(Roster, LoginPacketSuppliesAccountsTeamsAndTheFirstAuthor) {
  const auto list = roster({
      login("First", {5, 4294967296ull, 6},
            std::vector<BattleCategoryEntry>{
                {5, 0}, {6, 1}, {7, 9}, {9, std::nullopt}, {4294967297ull, 1}}),
      login("Second", {}),
      update({player(8, "first", 3)}),
  });
  EXPECT_EQ(order(list), (std::vector<std::uint32_t>{5, 6, 7, 8, 9}));  // big ids skipped
  EXPECT_EQ(find(list, 5).team_number, 1u);
  EXPECT_EQ(find(list, 6).team_number, 2u);
  // Another category (9, or a value that is no category at all) leaves the team alone.
  EXPECT_FALSE(find(list, 7).team_number);
  EXPECT_FALSE(find(list, 9).team_number);
  EXPECT_EQ(find(list, 8).is_author, true);
  EXPECT_FALSE(find(list, 5).nickname);
}

TEST(Roster, TeamFallbackSplitsTheAccountListInHalves) {
  std::vector<std::uint64_t> ids;
  std::vector<Player> players;
  for (std::uint32_t i = 0; i < 15; ++i) {
    ids.push_back(100 - i);  // list order differs from id order
    players.push_back(player(100 - i, "p" + std::to_string(i), 1));
  }
  players.push_back(player(500, "outsider", 1));
  const auto list = roster({login("p0", ids), update(players)});
  for (std::uint32_t i = 0; i < 15; ++i) {
    EXPECT_EQ(find(list, 100 - i).team_number, i < 7 ? 1u : 2u) << i;
  }
  EXPECT_EQ(find(list, 500).team_number, 1u);  // not in the list: keeps its team
  // Two distinct teams: no fallback.
  const auto kept = roster({login("", {1, 2}), update({player(1, "a", 1), player(2, "b", 0)})});
  EXPECT_EQ(find(kept, 2).team_number, 0u);
  // A player alone in a training room stays in the team the roster gives.
  const auto alone = roster({login("a", {1}), update({player(1, "a", 1)})});
  EXPECT_EQ(find(alone, 1).team_number, 1u);
}

// In a training room the roster also names the room's members who do not play
// (field 14). They are left out, also when the login's list names them, and do not
// count towards a shared prebattle id; the latest update decides.
TEST(Roster, RoomMembersWhoDoNotPlayAreLeftOut) {
  auto member = [](std::uint32_t id, std::uint32_t team, bool plays) {
    Player p = player(id, "p" + std::to_string(id), team);
    p.prebattle_id = 5;
    if (!plays) p.room_member_only = 1;
    return p;
  };
  const auto list = roster({login("p1", {1, 2, 3, 4}),
                            update({member(1, 1, true), member(2, 1, true), member(3, 2, false),
                                    member(4, 2, true)}),
                            update({member(4, 2, false), member(2, 1, true)})});
  EXPECT_EQ(order(list), (std::vector<std::uint32_t>{1, 2}));
  EXPECT_EQ(find(list, 1).platoon_mate_ids, (std::vector<std::uint32_t>{2}));
  const auto back = roster({update({member(3, 2, false)}), update({member(3, 2, true)})});
  EXPECT_EQ(order(back), (std::vector<std::uint32_t>{3}));
}

TEST(Roster, TotalOrderByTeamThenListPositionThenAccountId) {
  Player no_team;
  no_team.account_id = 1;
  auto list = roster({
      login("", {30, 20, 30}),  // a repeated id keeps its first position
      update({player(40, "a", 1), player(20, "b", 1), player(30, "c", 1), player(2, "d", 5),
              player(3, "e", 2), no_team, player(50, "f", 2), player(45, "g", 1)}),
  });
  EXPECT_EQ(order(list), (std::vector<std::uint32_t>{30, 20, 40, 45, 3, 50, 1, 2}));
}

TEST(Roster, AuthorMatchIsCaseInsensitiveAndMarksOnlyTheFirstRecord) {
  auto list = roster({login("Player_ONE", {}),
                      update({player(9, "PLAYER_one", 1), player(3, "player_one", 2)})});
  EXPECT_EQ(find(list, 3).is_author, true);
  EXPECT_FALSE(find(list, 9).is_author);
  // Full mapping: a capital sigma at the end lower-cases to the final form.
  list = roster({login("\xCE\x9F\xCE\xA3", {}), update({player(1, "\xCE\xBF\xCF\x82", 1)})});
  EXPECT_EQ(find(list, 1).is_author, true);
  // No login packet, no mark; an author nickname never matches a missing one.
  list = roster({update({player(1, "a", 1)})});
  EXPECT_FALSE(find(list, 1).is_author);
  list = roster({login("", {1})});
  EXPECT_FALSE(find(list, 1).is_author);
}

TEST(Roster, PlatoonMatesComeFromTheFinalTeam) {
  auto in_platoon = [](std::uint32_t id, std::uint32_t team, std::uint32_t prebattle) {
    Player p = player(id, "p" + std::to_string(id), team);
    p.prebattle_id = prebattle;
    return p;
  };
  const auto list = roster({
      update({in_platoon(7, 2, 40), in_platoon(5, 2, 40), in_platoon(3, 1, 41),
              in_platoon(4, 2, 41), in_platoon(8, 1, 12), in_platoon(9, 1, 13),
              in_platoon(10, 1, 13)}),
      // 9 moves to team 2 without a platoon update: its pair still says team 1, so
      // it finds no group, while 10 still finds 9 in the group of team 1.
      update({player(9, "p9", 2)}),
  });
  EXPECT_EQ(find(list, 5).platoon_mate_ids, (std::vector<std::uint32_t>{7}));
  EXPECT_EQ(find(list, 7).platoon_mate_ids, (std::vector<std::uint32_t>{5}));
  EXPECT_FALSE(find(list, 3).platoon_mate_ids);  // same prebattle id, other team
  EXPECT_EQ(find(list, 3).platoon_id, 41u);
  EXPECT_FALSE(find(list, 8).platoon_mate_ids);  // a platoon of one
  EXPECT_EQ(find(list, 8).platoon_id, 12u);
  EXPECT_FALSE(find(list, 9).platoon_mate_ids);
  EXPECT_EQ(find(list, 10).platoon_mate_ids, (std::vector<std::uint32_t>{9}));
}

// A training room or tournament team shares one prebattle id among all its
// players; more than two players on one id, in one team or over both, are no
// platoon.
TEST(Roster, APrebattleIdOfMoreThanTwoPlayersIsARoomNotAPlatoon) {
  auto in_room = [](std::uint32_t id, std::uint32_t team, std::uint32_t prebattle) {
    Player p = player(id, "p" + std::to_string(id), team);
    p.prebattle_id = prebattle;
    return p;
  };
  const auto list = roster({update({in_room(1, 1, 77), in_room(2, 1, 77), in_room(3, 1, 77),
                                    in_room(4, 1, 88), in_room(5, 1, 88), in_room(6, 2, 88),
                                    in_room(7, 2, 99), in_room(8, 2, 99)})});
  for (const std::uint32_t id : {1, 2, 3, 4, 5, 6}) {
    SCOPED_TRACE(id);
    EXPECT_FALSE(find(list, id).platoon_mate_ids);
    EXPECT_FALSE(find(list, id).platoon_id);
  }
  EXPECT_EQ(find(list, 7).platoon_mate_ids, (std::vector<std::uint32_t>{8}));
  EXPECT_EQ(find(list, 8).platoon_id, 99u);
}

TEST(Roster, TankAttributesComeFromTheLookup) {
  Player known = player(1, "a", 1);
  known.serialized_veh_data = std::vector<std::uint8_t>{0x01, 0x0A, 0xFF};
  Player unknown = player(2, "b", 1);
  unknown.serialized_veh_data = std::vector<std::uint8_t>{0x02, 0x00};
  const auto list = roster({update({known, unknown})}, [](std::uint16_t id) {
    return id == 2561 ? std::optional<TankInfo>(TankInfo{10, "T", "heavyTank", true})
                      : std::nullopt;
  });
  const auto& a = find(list, 1);
  EXPECT_EQ(a.tank_level, 10);
  EXPECT_EQ(a.tank_short, "T");
  EXPECT_EQ(a.tank_class, "heavyTank");
  EXPECT_TRUE(a.is_test_tank);
  const auto& b = find(list, 2);
  EXPECT_EQ(b.tank_id, 2);
  EXPECT_FALSE(b.tank_level || b.tank_short || b.tank_class || b.is_test_tank);
}

TEST(Roster, EmptyOrRosterlessStreamsGiveAnEmptyList) {
  EntityMethodPayload no_roster;
  no_roster.method_id = 49;
  EntityMethodPayload no_list;
  no_list.method_id = 47;
  no_list.roster = UpdateArena{};
  EXPECT_TRUE(roster({}).empty());
  EXPECT_TRUE(roster({{8, no_roster}, {8, no_list}, {3, recording::packet::UnknownPayload{}}})
                  .empty());
}

TEST(RosterDebugLine, FormatsUpToSixteenBytes) {
  std::vector<std::uint8_t> long_data;
  for (std::uint8_t i = 0; i < 20; ++i) long_data.push_back(static_cast<std::uint8_t>(i * 17));
  EXPECT_EQ(vehicle_debug_line("Nick", long_data),
            "[DEBUG] Nick serialized_veh_data[0..16]: 00 11 22 33 44 55 66 77 88 99 aa bb cc "
            "dd ee ff => tank_id=4352");
  EXPECT_EQ(vehicle_debug_line("N", {0xAB}), "[DEBUG] N serialized_veh_data[0..16]: ab => tank_id=None");
  EXPECT_EQ(vehicle_debug_line("N", {}), "[DEBUG] N serialized_veh_data[0..16]:  => tank_id=None");
}

TEST(RosterDebugLine, LoggedOnlyForTheStrictReader) {
  const test::LibraryLogCapture log;
  Player p = player(1, "Nick", 1);
  p.serialized_veh_data = std::vector<std::uint8_t>{0x01};
  DecodedStream stream;
  stream.append(8, 0, update({p, player(2, "no data", 1)}).payload);
  stream.reader = recording::ReaderKind::lenient;
  (void)build_roster(stream, {});
  EXPECT_TRUE(log.lines().empty());
  stream.reader = recording::ReaderKind::strict;
  (void)build_roster(stream, {});
  EXPECT_EQ(log.lines(), std::vector<std::string>{
                             "[DEBUG] Nick serialized_veh_data[0..16]: 01 => tank_id=None"});
}

}  // namespace
}  // namespace quillfen::exporting
