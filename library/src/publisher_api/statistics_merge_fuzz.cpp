// Any bytes as an account-info answer: checked and merged into a small players
// list as the statistics client does after a successful request, for both
// publishers. The records must stay consistent whatever the answer holds.
#include "library/src/publisher_api/statistics_client.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quillfen::publisher_api;
  const auto answer = nlohmann::json::parse(data, data + size, nullptr, false);
  if (answer.is_discarded()) return 0;
  for (const Publisher* publisher : publishers()) {
    PlayersList players(4);
    const std::uint32_t ids[] = {1, 12, 123456789, 4294967295u};
    for (std::size_t i = 0; i < players.size(); ++i) players[i].account_id = ids[i];
    players[1].nickname = "known";
    (void)check_statistics_status(answer, *publisher);
    merge_statistics_answer(players, answer, *publisher);
    for (const auto& record : players) {
      // A win rate or an average damage only ever stands beside battles above 0.
      if ((record.win_rate || record.avg_damage) && (!record.battles || *record.battles == 0)) {
        std::abort();
      }
    }
    if (players[1].nickname != "known") std::abort();
  }
  return 0;
}
