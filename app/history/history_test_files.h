// Archives for the history's tests: a file whose bytes are the reader's battle JSON,
// and the reader that reads such files. The library's reader reads real archives;
// these let the indexing be tested on thousands of files made in a moment.
#pragma once

#include "app/history/battle_json.h"
#include "app/history/indexer.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace quillfen::battle_history::test_files {

// A battle of `arena` with 14 players: the author (account 1), 6 allies and 7 enemies
// whose ids follow from the arena.
inline std::string battle_json(long long arena, long long started_at) {
  std::string players;
  for (int i = 0; i < 14; ++i) {
    const long long account = i == 0 ? 1 : 1000 + (arena * 13 + i) % 5000;
    if (!players.empty()) players += ',';
    players += R"({"account_id":)" + std::to_string(account) + R"(,"nickname":"p)" +
               std::to_string(account) + R"(","clan_tag":"","team":)" +
               std::to_string(i < 7 ? 1 : 2) + R"(,"tank_id":)" + std::to_string(1 + i) +
               R"(,"platoon_mate_ids":[]})";
  }
  return R"({"arena_id":")" + std::to_string(arena) + R"(","started_at":)" +
         std::to_string(started_at) +
         R"(,"duration_s":300.5,"map":"rift","mode":1,"game_version":"11.17.0",)"
         R"("author_account_id":1,"author_nickname":"me","tank_id":1,"result":"win",)"
         R"("finish_reason":1,"damage_dealt":1500,"players":[)" +
         players + "]}";
}

// Writes `bytes` to `path` and dates it `age` back, so that it counts as finished.
inline void write_archive(const std::filesystem::path& path, const std::string& bytes,
                          std::chrono::seconds age = std::chrono::seconds(30)) {
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
  }
  std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() - age);
}

inline std::variant<Battle, std::string> read_json_archive(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::string("cannot open");
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  BattleOrFailure b = battle_from_json(bytes);
  if (auto* battle = std::get_if<Battle>(&b)) return std::move(*battle);
  return std::get<std::string>(b);
}

}  // namespace quillfen::battle_history::test_files
