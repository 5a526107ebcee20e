// A whole export against the stand-in publisher API on the loopback: reading,
// roster, statistics, tester check and the players file, for 14 players with 0,
// 10 and 40 test tanks and for 1000 players. Reports wall time and the number of
// requests per export. Needs the stand-in API: run_benchmarks.sh starts it.
#include "library/src/commands/export_players/api_timing.h"
#include "library/src/commands/export_players/read_recording.h"
#include "library/src/commands/export_players/players_file.h"
#include "library/src/commands/export_players/roster.h"
#include "library/src/commands/export_players/statistics_client.h"
#include "library/src/commands/export_players/tester_check.h"
#include "test_support/environment.h"
#include "test_support/recording_builder.h"
#include "test_support/standin_api.h"
#include "tools/quillfen-export/bench_roster.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using namespace quillfen;

std::string recording(int players) {
  std::vector<test::Player> roster = bench::bench_players(players);
  test::BasePlayerCreateArgsContent args;
  args.accounts.emplace();
  for (test::Player& p : roster) {
    args.accounts->push_back(p.account_id);
    p.serialized_veh_data = std::vector<std::uint8_t>{0x01, 0x0A, 0x00};
  }
  test::RecordingBuilder rec;
  rec.header().base_player_create("Player_0", test::pickle_base_player_create_args(args));
  bench::add_roster_in_parts(rec, roster);
  return rec.bytes();
}

void BM_WholeExport(benchmark::State& state) {
  const int players = static_cast<int>(state.range(0));
  const int test_tanks = static_cast<int>(state.range(1));
  test::StandinApi api;
  if (api.port() == 0) {
    state.SkipWithError("no stand-in API (set QUILLFEN_STANDIN_PORT_FILE; see run_benchmarks.sh)");
    return;
  }
  test::set_environment("QUILLFEN_WG_API_BASE", api.base_url());
  test::set_environment("QUILLFEN_WG_APPLICATION_IDS", "a0,a1,a2,a3,a4,a5,a6,a7");
  const fs::path dir = fs::temp_directory_path() / "quillfen_export_network_bench";
  fs::create_directories(dir);
  const fs::path input = dir / ("data_" + std::to_string(players) + ".wotreplay");
  std::ofstream(input, std::ios::binary) << recording(players);
  std::vector<std::uint16_t> tanks;
  for (int i = 0; i < test_tanks; ++i) tanks.push_back(static_cast<std::uint16_t>(60000 + i));
  const auto timing = export_players::tester_check_timing();

  const std::size_t before = api.requests().size();
  for (auto _ : state) {
    auto stream = export_players::read_recording(input);
    auto list = export_players::build_roster(stream.value(), {});
    if (!export_players::fetch_statistics(list, false)) {
      state.SkipWithError("statistics failed");
      break;
    }
    export_players::run_tester_check(list, false, tanks, timing);
    if (!export_players::write_players_file(dir / "players.json", list)) {
      state.SkipWithError("write failed");
      break;
    }
  }
  // Counted after the timed loop, so asking the server costs the figures nothing.
  const double requests = static_cast<double>(api.requests().size() - before);
  state.counters["requests"] = requests / static_cast<double>(state.iterations());
}

BENCHMARK(BM_WholeExport)
    ->ArgNames({"players", "test_tanks"})
    ->Args({14, 0})
    ->Args({14, 10})
    ->Args({14, 40})
    ->Args({1000, 0})
    ->Args({1000, 10})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
