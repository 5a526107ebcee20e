// What the overlay does every 150 ms while a battle runs: the poller's read and
// parse of the players file, and the painter's model of one window (split, sort,
// texts, colours, averages) for 14 players with every column shown.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/overlay/players_poller.h"
#include "app/overlay/team_table.h"

namespace {
using namespace quillfen::overlay;

std::string fourteen_players() {
  std::string text = "[";
  for (int i = 0; i < 14; ++i) {
    char row[512];
    std::snprintf(row, sizeof row,
                  R"(%s{"account_id":%d,"nickname":"Player_%02d_Name","clan_tag":"CLAN",)"
                  R"("team_number":%d,"battles":%d,"win_rate":%d.37,"avg_damage":%d.5,)"
                  R"("tank_level":%d,"tank_short":"Tank %d","tank_class":"mediumTank",)"
                  R"("is_author":%s,"platoon_id":%d,"platoon_mate_ids":[%d],"gunmarks":%d,)"
                  R"("is_test_tank":false,"is_tester":false})",
                  i == 0 ? "" : ",", 1000 + i, i, i % 2 + 1, 3000 + i * 7000, 44 + i * 2,
                  1200 + i * 150, 6 + i % 5, i, i == 0 ? "true" : "false", i / 4, i + 1, i % 4);
    text += row;
  }
  return text + "]";
}

void BM_PollerRound(benchmark::State& state) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "quillfen_bench";
  std::filesystem::create_directories(dir);
  OverlayShared shared;
  shared.players_path = dir / "players_1.json";
  std::ofstream(shared.players_path, std::ios::binary) << fourteen_players();
  PollerHooks hooks;
  hooks.recording_present = [] { return true; };
  hooks.parse = [](std::string_view text) {
    return parse_players_text(text, [](std::uint32_t) { return false; });
  };
  hooks.request_refresh = [] {};
  for (auto _ : state) benchmark::DoNotOptimize(poll_players_once(shared, hooks));
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PollerRound)->Unit(benchmark::kMicrosecond);

void BM_WindowTable(benchmark::State& state) {
  const PlayersParse parsed = parse_players_text(fourteen_players(), nullptr);
  DisplayFields fields;
  TextContext context;
  context.nick_replacement = [](std::string_view) { return std::string(); };
  std::uint32_t tick = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        build_window_table(parsed.players, kAlliesTeam, 1, fields, context, tick += 150));
  }
}
BENCHMARK(BM_WindowTable)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
