// Any bytes as a tank-statistics answer of the tester check, for both publishers:
// the only thing an answer may change is whether a listed player is a tester.
#include "library/src/commands/export_players/tester_check.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quillfen::export_players;
  const auto answer = nlohmann::json::parse(data, data + size, nullptr, false);
  if (answer.is_discarded()) return 0;
  for (bool lesta : {false, true}) {
    PlayersList players(4);
    const std::uint32_t ids[] = {1, 12, 123456789, 4294967295u};
    for (std::size_t i = 0; i < players.size(); ++i) {
      players[i].account_id = ids[i];
      players[i].nickname = "p" + std::to_string(i);
    }
    players[3].is_tester = true;  // a mark from an earlier tank stays
    (void)mark_testers_from_answer(answer, lesta, 64001, players);
    for (std::size_t i = 0; i < players.size(); ++i) {
      if (players[i].account_id != ids[i] || players[i].nickname != "p" + std::to_string(i) ||
          players[i].battles || players[i].win_rate || players[i].avg_damage) {
        std::abort();
      }
    }
    if (!players[3].is_tester) std::abort();
  }
  return 0;
}
