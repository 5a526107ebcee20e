// From the players of the file to what one overlay window shows: which team is the
// user's, the order of the rows, the text and colour of every cell, the platoon
// numbers and the team averages. Pure functions, recomputed on every paint from a
// private copy of the list.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "app/config/config_members.h"
#include "app/overlay/colours.h"
#include "app/overlay/history_cells.h"
#include "app/overlay/overlay_player.h"

namespace quillfen::overlay {

inline constexpr int kAlliesTeam = 1;   // the window of the user's own team
inline constexpr int kEnemiesTeam = 2;  // the window of the other team

// The team_number of the first author with team 1 or 2; 2 when there is none.
int my_team(const std::vector<OverlayPlayer>& players);

// The players of one window: team kAlliesTeam is the user's team, kEnemiesTeam the
// other one of 1 and 2. Players of any other team appear in neither.
std::vector<OverlayPlayer> players_of_window(const std::vector<OverlayPlayer>& players,
                                             int window_team);

// Orders 1..5: like in game, like in game (Lesta), win rate, average damage,
// battles; any other mode sorts as 1.
void sort_players(std::vector<OverlayPlayer>& players, int sort_mode);

// The switches stored as `display_fields` in config.json.
using DisplayFields = config::DisplayFields;

struct Columns {
  bool nick = true;
  bool tank = true;
  friend bool operator==(const Columns&, const Columns&) = default;
};
// With smart mode the tank is always shown and the nick only when two players of
// the window drive the same tank.
Columns effective_columns(const std::vector<OverlayPlayer>& window_players,
                          const DisplayFields& fields);

// What the texts depend on besides the player.
struct TextContext {
  int max_nick_chars = 24;           // kept within 3..24
  std::u16string not_available = u"n/a";
  // Replacement nickname from the version manifest; empty for none.
  std::function<std::string(std::string_view nickname)> nick_replacement;
  // Streamer mode: every other player's nickname gives way to their tank, or to
  // this label and the row number when the tank is unknown (streamer_names.h).
  bool streamer_mode = false;
  std::u16string player_label = u"Player";
  // Whose colours say good and bad (colours.h); the painter sets the one in use.
  ColourScheme scheme = ColourScheme::standard;
  // Remembered numbers carry their age at `now` (Unix seconds), in these units.
  std::int64_t now = 0;
  std::u16string minutes_unit = u"min", hours_unit = u"h", days_unit = u"d";
};

std::u16string shown_nickname(const OverlayPlayer& player, const TextContext& context);
// `star` adds the author's prefix, used when the tank stands in for the hidden nick.
std::u16string shown_tank(const OverlayPlayer& player, const TextContext& context, bool star);
std::u16string win_rate_text(const OverlayPlayer& player);
std::u16string battles_text(const OverlayPlayer& player);
std::u16string avg_damage_text(const OverlayPlayer& player, const TextContext& context);
// The "in this tank" cells: not_available while unknown.
std::u16string tank_battles_text(const OverlayPlayer& player, const TextContext& context);
std::u16string tank_win_rate_text(const OverlayPlayer& player, const TextContext& context);

// How old remembered numbers are: "12 min" under an hour (at least 1), "5 h" under
// a day, "3 d" beyond.
std::u16string age_text(std::int64_t fetched_at, const TextContext& context);

Rgb nickname_colour(const OverlayPlayer& player, const TextContext& context,
                    std::uint32_t tick_ms);

// platoon_id -> 1, 2, 3, 1, ... in order of first appearance among the rows.
std::map<std::int32_t, int> platoon_numbers(const std::vector<OverlayPlayer>& sorted);

struct TeamAverages {
  std::u16string battles, win_rate, avg_damage;
  Rgb battles_colour, win_rate_colour, avg_damage_colour;
  friend bool operator==(const TeamAverages&, const TeamAverages&) = default;
};
TeamAverages team_averages(const std::vector<OverlayPlayer>& players,
                           const TextContext& context, std::uint32_t tick_ms);

struct TableRow {
  std::u16string nick;
  std::u16string tank;          // as drawn
  std::u16string tank_measure;  // as measured for the column width; empty without a tank
  std::u16string battles, win_rate, avg_damage;
  Rgb nick_colour, tank_colour, battles_colour, win_rate_colour, avg_damage_colour;
  int platoon_number = 0;  // 0: not in a platoon
  int gunmark_icon = 0;    // 0: none, else 1..3
  // The "in this tank" column: battles and win rate in the tank of this battle.
  std::u16string tank_battles, tank_win_rate;
  Rgb tank_battles_colour, tank_win_rate_colour;
  // Beside the nickname: the author met this player before (empty: never).
  std::u16string met_before;
  Rgb met_before_colour;
  // The numbers are remembered from an earlier fetch (dimmed): how old they are.
  // Empty for this battle's own numbers.
  std::u16string age;
  friend bool operator==(const TableRow&, const TableRow&) = default;
};

struct WindowTable {
  Columns columns;
  bool show_battles = true, show_win_rate = true, show_avg_damage = true;
  bool show_averages = true;
  bool show_tank_stats = false;
  std::vector<TableRow> rows;
  std::size_t other_window_rows = 0;
  TeamAverages averages;
  bool streamer_marker = false;  // the title row says that streamer mode is on
  // The roster at once (statistics_state.h): placeholders in the statistics cells,
  // or the failure text drawn across them instead.
  bool statistics_waiting = false;
  std::u16string statistics_failure;
  // Some row has a met-before cell (and the field is on): the column is drawn.
  bool show_met_before = false;
  // The allies' window, under the averages: the author's session so far (empty:
  // none to show).
  std::u16string session_line;
  // Equal tables draw the same pixels: the overlay repaints only when this differs.
  friend bool operator==(const WindowTable&, const WindowTable&) = default;
};

// What the battle history brought for the battle on screen.
struct HistoryCells {
  std::optional<SessionSummary> session;
  const std::vector<MetBefore>* met_before = nullptr;  // null: nothing yet
  std::int32_t utc_offset_s = 0;  // the local time's, for the day of the last meeting
};

// Everything one window draws: split, sort, columns, texts, colours, averages.
WindowTable build_window_table(const std::vector<OverlayPlayer>& players, int window_team,
                               int sort_mode, const DisplayFields& fields,
                               const TextContext& context, std::uint32_t tick_ms,
                               const HistoryCells& history = {});

}  // namespace quillfen::overlay
