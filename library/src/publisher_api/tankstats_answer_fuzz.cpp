// Any bytes as a tank-statistics answer, for both publishers and both readers:
// for the tester check the only thing an answer may change is whether a listed
// player is a tester; for the statistics in the player's tank, only the tank
// members of players in that tank, with a win rate only beside battles > 0.
#include "library/src/publisher_api/tank_statistics.h"
#include "library/src/publisher_api/tester_check.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quillfen::publisher_api;
  using quillfen::exporting::PlayerRecord;
  const auto answer = nlohmann::json::parse(data, data + size, nullptr, false);
  if (answer.is_discarded()) return 0;
  for (const Publisher* publisher : publishers()) {
    PlayersList players(4);
    const std::uint32_t ids[] = {1, 12, 123456789, 4294967295u};
    for (std::size_t i = 0; i < players.size(); ++i) {
      players[i].account_id = ids[i];
      players[i].nickname = "p" + std::to_string(i);
    }
    players[3].is_tester = true;  // a mark from an earlier tank stays
    (void)mark_testers_from_answer(answer, *publisher, 64001, players);
    for (std::size_t i = 0; i < players.size(); ++i) {
      if (players[i].account_id != ids[i] || players[i].nickname != "p" + std::to_string(i) ||
          players[i].battles || players[i].win_rate || players[i].avg_damage) {
        std::abort();
      }
    }
    if (!players[3].is_tester) std::abort();

    for (std::size_t i = 0; i < players.size(); ++i) players[i].tank_id = i % 2 ? 64001 : 7;
    (void)merge_tank_statistics_answer(answer, *publisher, 64001, players);
    for (std::size_t i = 0; i < players.size(); ++i) {
      const PlayerRecord& p = players[i];
      if (p.account_id != ids[i] || p.battles || p.win_rate) std::abort();
      if (i % 2 == 0 && (p.tank_battles || p.tank_win_rate)) std::abort();
      if (p.tank_win_rate && (!p.tank_battles || *p.tank_battles == 0)) std::abort();
    }
  }
  return 0;
}
