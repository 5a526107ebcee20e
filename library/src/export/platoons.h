// Who is in a platoon with whom, by the game's prebattle ids: the one rule that both
// the roster of a recording and the reader of the game's end-of-battle record keep.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace quillfen::exporting {

// A platoon is two players. The game gives a whole training room or tournament team
// one prebattle id, and in its own records of random battles no prebattle id is
// shared by more than two players: a larger group is a room, whose members are no
// platoon and keep no platoon id.
inline constexpr std::size_t kLargestPlatoon = 2;

struct PlatoonSeat {
  std::uint64_t account_id = 0;
  std::uint32_t team = 0;
  std::uint64_t prebattle_id = 0;  // 0: none
};

// For each seat, in the same order, the accounts (ascending) that share its team and
// its prebattle id, unless that id is 0 or shared by more than kLargestPlatoon seats
// over both teams. Empty for a player alone.
std::vector<std::vector<std::uint64_t>> platoon_mates(std::span<const PlatoonSeat> seats);

}  // namespace quillfen::exporting
