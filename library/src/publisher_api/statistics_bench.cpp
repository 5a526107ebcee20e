// The export's own work on publisher answers, without the network: merging one
// account-info answer into the players list, and reading a tank list.
#include "library/src/publisher_api/statistics_client.h"
#include "library/src/tanks/tank_database.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <string>

namespace quillfen::publisher_api {

using tanks::parse_tank_list;
namespace {

// Builds an answer with consecutive account ids from 1000 on. Every battle count is above zero, so
// merging an entry always reaches the divisions.
nlohmann::json answer_for(std::size_t accounts) {
  nlohmann::json data = nlohmann::json::object();
  for (std::size_t i = 0; i < accounts; ++i) {
    data[std::to_string(1000 + i)] = {
        {"nickname", "player_" + std::to_string(i)},
        {"statistics",
         {{"all", {{"battles", 5000 + i}, {"wins", 2600 + i}, {"damage_dealt", 7000000 + i}}}}}};
  }
  return {{"status", "ok"}, {"meta", {{"count", accounts}}}, {"data", data}};
}

void BM_MergeAnswer(benchmark::State& state) {
  const auto players_count = static_cast<std::size_t>(state.range(0));
  // The answer stops at 100 accounts, so with 1000 players each round looks up all 1000 records
  // and finds no entry for 900 of them.
  const nlohmann::json answer = answer_for(std::min<std::size_t>(players_count, 100));
  PlayersList players(players_count);
  for (std::size_t i = 0; i < players.size(); ++i) {
    // These ids must match the keys made by answer_for, or the lookups would miss and no
    // statistics would be merged.
    players[i].account_id = static_cast<std::uint32_t>(1000 + i);
  }
  // The players are not reset between rounds: later rounds overwrite numbers that are already set,
  // and a nickname filled in the first round is not filled again.
  for (auto _ : state) {
    merge_statistics_answer(players, answer, lesta());
    benchmark::DoNotOptimize(players.data());
  }
}
BENCHMARK(BM_MergeAnswer)->Arg(14)->Arg(1000);

void BM_ParseAnswerText(benchmark::State& state) {
  // The text is made before the loop so that only parsing is timed.
  const std::string text = answer_for(static_cast<std::size_t>(state.range(0))).dump();
  for (auto _ : state) {
    auto parsed = nlohmann::json::parse(text, nullptr, false);
    benchmark::DoNotOptimize(parsed);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseAnswerText)->Arg(14)->Arg(100);

void BM_ParseTankList(benchmark::State& state) {
  nlohmann::json list = nlohmann::json::object();
  for (int id = 1; id <= state.range(0); ++id) {
    // The ids run 17, 33, 49 and so on, up to 9601 for 600 tanks, so no key repeats. Levels cycle
    // through 1 to 10, and every 25th tank is a test tank.
    list[std::to_string(id * 16 + 1)] = {
        {"level", id % 10 + 1}, {"short", "Tank " + std::to_string(id)}, {"class", "mediumTank"},
        {"testTank", id % 25 == 0}};
  }
  const std::string text = list.dump();
  for (auto _ : state) {
    auto tanks = parse_tank_list(text);
    benchmark::DoNotOptimize(tanks);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseTankList)->Arg(600);

}  // namespace
}  // namespace quillfen::publisher_api

BENCHMARK_MAIN();
