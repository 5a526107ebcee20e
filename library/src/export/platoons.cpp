/*
 * Finds each seat's platoon mates in two passes: the first counts and groups all seats by
 * prebattle id, the second reads each seat's group, so mates may stand in any order in the input.
 */
#include "library/src/export/platoons.h"

#include <algorithm>
#include <map>
#include <utility>

namespace quillfen::exporting {

std::vector<std::vector<std::uint64_t>> platoon_mates(std::span<const PlatoonSeat> seats) {
  std::map<std::uint64_t, std::size_t> sharing;  // prebattle id: seats, both teams
  std::map<std::pair<std::uint32_t, std::uint64_t>, std::vector<std::uint64_t>> groups;
  for (const PlatoonSeat& seat : seats) {
    if (seat.prebattle_id == 0) continue;
    ++sharing[seat.prebattle_id];
    groups[{seat.team, seat.prebattle_id}].push_back(seat.account_id);
  }
  std::vector<std::vector<std::uint64_t>> mates(seats.size());
  for (std::size_t i = 0; i < seats.size(); ++i) {
    const PlatoonSeat& seat = seats[i];
    // The count spans both teams: two seats on team 1 and one on team 2 make 3 > 2, so none gets
    // mates.
    if (seat.prebattle_id == 0 || sharing[seat.prebattle_id] > kLargestPlatoon) continue;
    for (const std::uint64_t id : groups[{seat.team, seat.prebattle_id}]) {
      if (id != seat.account_id) mates[i].push_back(id);
    }
    std::sort(mates[i].begin(), mates[i].end());
  }
  return mates;
}

}  // namespace quillfen::exporting
