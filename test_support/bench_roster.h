// The roster that the export benchmarks put into their recordings.
#pragma once

#include "test_support/recording_builder.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace quillfen::bench {

// `count` players with distinct account ids and the names "Player_<i>", the first
// half in team 1, the rest in team 2; each benchmark adds the fields it needs.
inline std::vector<test::Player> bench_players(int count) {
  std::vector<test::Player> roster;
  for (int i = 0; i < count; ++i) {
    test::Player p;
    p.account_id = static_cast<std::uint32_t>(500000000 + i * 7919);
    p.nickname = "Player_" + std::to_string(i);
    p.team_number = i < count / 2 ? 1 : 2;
    roster.push_back(std::move(p));
  }
  return roster;
}

// The roster as the game sends a large one: one message holds at most 64 KiB, so
// it goes out in parts of at most 100 players.
inline void add_roster_in_parts(test::RecordingBuilder& rec,
                                const std::vector<test::Player>& roster) {
  for (std::size_t at = 0; at < roster.size(); at += 100) {
    const auto first = roster.begin() + static_cast<std::ptrdiff_t>(at);
    const auto end =
        roster.begin() + static_cast<std::ptrdiff_t>(std::min(roster.size(), at + 100));
    rec.arena_update(std::vector<test::Player>(first, end));
  }
}

}  // namespace quillfen::bench
