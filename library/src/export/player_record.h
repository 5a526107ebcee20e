// One player of the players list: built by the roster step, completed by the
// statistics client, the tank database and the tester check, written by the
// players-file writer. Optional members are written only when present.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quillfen::exporting {

struct PlayerRecord {
  std::uint32_t account_id = 0;
  std::optional<std::string> nickname;  // UTF-8
  std::optional<std::uint32_t> team_number;
  std::optional<std::string> clan_tag;

  // Tank: the id comes from the recording, the rest from the tank database.
  std::optional<std::uint16_t> tank_id;
  std::optional<std::uint8_t> tank_level;
  std::optional<std::string> tank_short;
  std::optional<std::string> tank_class;
  bool is_test_tank = false;

  std::optional<std::uint8_t> gunmarks;
  std::optional<std::uint32_t> platoon_id;
  std::optional<std::vector<std::uint32_t>> platoon_mate_ids;  // ascending, never empty
  std::optional<std::vector<std::string>> boosters;            // never empty

  // Statistics: battles when the API found the account; win_rate only when
  // battles > 0; avg_damage may stay unset (written as null).
  std::optional<std::uint32_t> battles;
  std::optional<float> win_rate;
  std::optional<float> avg_damage;

  // In the tank of this battle, only when asked for and answered: win rate only
  // when tank_battles > 0.
  std::optional<std::uint32_t> tank_battles;
  std::optional<float> tank_win_rate;

  bool is_tester = false;
  // The API knew no such account, so no statistics will come for this player: the
  // front end marks the row. The row's placeholder nickname says the same to
  // readers of older files.
  bool statistics_failed = false;
  std::optional<bool> is_author;  // the library only ever sets true
};

using PlayersList = std::vector<PlayerRecord>;

}  // namespace quillfen::exporting
