#include "app/overlay/streamer_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/overlay/cell_text.h"

namespace quillfen::overlay {
namespace {

OverlayPlayer player(std::string nick, int team, const char* tank) {
  OverlayPlayer p;
  p.nickname = std::move(nick);
  p.team_number = team;
  if (tank != nullptr) p.tank_short = tank;
  return p;
}

// One allies window as a streamer's audience would see it: the author, a staff
// member with a clan tag, a tester, two players whose tank is unknown (one with an
// empty name) and a nickname the manifest replaces; the staff member and the
// tester are platoon mates.
std::vector<OverlayPlayer> battle() {
  std::vector<OverlayPlayer> players = {
      player("Me_Author", 1, "IS-7"),      player("Staffer", 1, "Leopard 1"),
      player("Zed_Tester", 1, "T-62A"),    player("NoTank_Alpha", 1, nullptr),
      player("NoTank_Beta", 1, ""),        player("Replaced_Nick", 1, "Maus"),
      player("Enemy_Nick", 2, "Obj. 140"),
  };
  players[0].is_author = true;
  // The staff member and the tester play in a platoon.
  players[1].account_id = 21, players[2].account_id = 22;
  players[1].platoon_id = players[2].platoon_id = 3;
  players[1].platoon_mate_ids = {22};
  players[2].platoon_mate_ids = {21};
  players[1].clan_tag = "WG";
  players[2].is_tester = true;
  int battles = 1000;
  for (OverlayPlayer& p : players) {
    p.battles = static_cast<std::uint32_t>(battles += 7000);
    p.win_rate = static_cast<float>(battles % 97);
  }
  return players;
}

TextContext context_with(bool streamer) {
  TextContext context;
  context.streamer_mode = streamer;
  context.player_label = u"\u0418\u0433\u0440\u043e\u043a";  // the Russian label
  context.nick_replacement = [](std::string_view nick) {
    return nick == "Replaced_Nick" ? std::string("Shown_Instead") : std::string();
  };
  return context;
}

TEST(StreamerMode, OnlyOtherPlayersNicknamesChange) {
  for (int sort_mode = 1; sort_mode <= 5; ++sort_mode) {
    DisplayFields fields;
    const std::vector<OverlayPlayer> players = battle();
    const WindowTable plain =
        build_window_table(players, kAlliesTeam, sort_mode, fields, context_with(false), 0);
    const WindowTable hidden =
        build_window_table(players, kAlliesTeam, sort_mode, fields, context_with(true), 0);
    EXPECT_FALSE(plain.streamer_marker);
    EXPECT_TRUE(hidden.streamer_marker);
    ASSERT_EQ(hidden.rows.size(), plain.rows.size());
    for (std::size_t i = 0; i < plain.rows.size(); ++i) {
      // Same order, numbers, tank cells, colours and platoons: the row is the same
      // player's, and only its nickname text differs.
      TableRow expected = plain.rows[i];
      const std::u16string& nick = hidden.rows[i].nick;
      if (expected.nick.rfind(u"\u2605 ", 0) != 0) expected.nick = nick;
      EXPECT_EQ(hidden.rows[i], expected) << "sort mode " << sort_mode << ", row " << i;
      for (const OverlayPlayer& p : players) {
        if (p.is_author) continue;
        for (const std::string& secret : {p.nickname, std::string("Shown_Instead")}) {
          EXPECT_EQ(nick.find(utf8_to_utf16(secret)), std::u16string::npos)
              << "row " << i << " shows " << secret;
        }
      }
    }
    EXPECT_EQ(hidden.averages, plain.averages);
    int platoon_rows = 0;
    for (const TableRow& row : hidden.rows) platoon_rows += row.platoon_number == 1 ? 1 : 0;
    EXPECT_EQ(platoon_rows, 2) << "sort mode " << sort_mode;
  }
}

TEST(StreamerMode, TankOrPlayerNumberedByRowAndCutLikeANickname) {
  const std::vector<OverlayPlayer> players = battle();
  TextContext context = context_with(true);
  // Battles ascend in file order; sort mode 5 puts them in reverse.
  const WindowTable table = build_window_table(players, kAlliesTeam, 5, DisplayFields{}, context, 0);
  std::vector<std::u16string> nicks;
  for (const TableRow& row : table.rows) nicks.push_back(row.nick);
  const std::vector<std::u16string> expected = {
      u"Maus", u"\u0418\u0433\u0440\u043e\u043a 2", u"\u0418\u0433\u0440\u043e\u043a 3",
      u"T-62A", u"Leopard 1", u"\u2605 Me_Author"};
  EXPECT_EQ(nicks, expected);

  context.max_nick_chars = 4;
  EXPECT_EQ(streamer_nickname(players[1], 1, context), u"Leop...");
  EXPECT_EQ(streamer_nickname(players[3], 12, context), u"\u0418\u0433\u0440\u043e...");
}

}  // namespace
}  // namespace quillfen::overlay
