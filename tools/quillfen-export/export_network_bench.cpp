// A whole export as a player's machine runs it: the quillfen-export program
// (tank lists, reading, roster, statistics, tester check, players file) against
// the stand-in publisher API on the loopback, which answers every request at once
// or after 50 ms. Cases: 14 players with 0, 20 and 60 test tanks, and 1000
// players, with the default limit of 10 requests per second per application id
// (QUILLFEN_API_REQUESTS_PER_SECOND), and 60 test tanks also with a limit of 100,
// with the default 8 requests in flight and with 16 and 32
// (QUILLFEN_API_REQUESTS_IN_FLIGHT).
// With tank_stats:1 the export also asks the statistics in each player's tank
// (--tank-stats), and every player drives a tank of his own: 14 more requests.
// Needs the stand-in API: run_benchmarks.sh starts it.
//
// Counters per export:
//   requests     requests the stand-in API saw (tank lists included)
//   round_trips  (wall time at 50 ms - wall time at 0 ms) / 50 ms: how many
//                request latencies the export waits for one after another. Only
//                the 50 ms cases report it; each measures its 0 ms twin itself,
//                outside the timed loop, so that the pair shares one server state.
//   over_limit   requests that a publisher enforcing 10 requests per second per
//                application id would have refused (the stand-in only counts
//                them here, so that every design makes the same requests)
#include "test_support/bench_roster.h"
#include "test_support/child_process.h"
#include "test_support/environment.h"
#include "test_support/recording_builder.h"
#include "test_support/standin_api.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using namespace quillfen;

constexpr int publisher_limit_per_second = 10;

// Everyone in tank 2561, or with `distinct_tanks` each in a tank of his own.
std::string recording(int players, bool distinct_tanks) {
  std::vector<test::Player> roster = bench::bench_players(players);
  test::BasePlayerCreateArgsContent args;
  args.accounts.emplace();
  std::uint16_t tank = 2561;
  for (test::Player& p : roster) {
    args.accounts->push_back(p.account_id);
    p.serialized_veh_data = std::vector<std::uint8_t>{std::uint8_t(tank & 0xFF),
                                                      std::uint8_t(tank >> 8), 0x00};
    if (distinct_tanks) ++tank;
  }
  test::RecordingBuilder rec;
  rec.header().base_player_create("Player_0", test::pickle_base_player_create_args(args));
  bench::add_roster_in_parts(rec, roster);
  return rec.bytes();
}

// A Wargaming tank list with three ordinary tanks and `test_tanks` test tanks.
std::string tank_list(int test_tanks) {
  nlohmann::json list = {
      {"1", {{"level", 1}, {"short", "MS-1"}, {"class", "lightTank"}}},
      {"2561", {{"level", 10}, {"short", "T-62A"}, {"class", "mediumTank"}}},
      {"6929", {{"level", 10}, {"short", "IS-7"}, {"class", "heavyTank"}}}};
  for (int i = 0; i < test_tanks; ++i) {
    list[std::to_string(60000 + i)] = {
        {"level", 8}, {"short", "Proto " + std::to_string(i)}, {"class", "heavyTank"},
        {"testTank", true}};
  }
  return list.dump();
}

class ExportRun {
 public:
  ExportRun(test::StandinApi& api, int players, int test_tanks, bool tank_stats)
      : api_(api), tank_stats_(tank_stats) {
    dir_ = fs::temp_directory_path() / "quillfen_export_network_bench";
    fs::create_directories(dir_);
    input_ = dir_ / ("data_" + std::to_string(players) + (tank_stats ? "_tanks" : "") +
                     ".wotreplay");
    std::ofstream(input_, std::ios::binary) << recording(players, tank_stats);
    test::set_environment("QUILLFEN_WG_API_BASE", api.base_url());
    test::set_environment("QUILLFEN_WG_APPLICATION_IDS", "a0,a1,a2,a3,a4,a5,a6,a7");
    test::set_environment("QUILLFEN_TANKS_DB_BASE", api.url("/tanks"));
    test::set_environment("LOCALAPPDATA", dir_.string());  // the library's log.txt
    api.set_tank_list(false, tank_list(test_tanks));
  }

  void forget_earlier_requests() {
    api_.set_rate_limit(publisher_limit_per_second, /*refuse=*/false);
  }

  void set_delay(int ms) {
    api_.add_faults(ms == 0 ? R"([{"kind": "pass", "times": -1}])"
                            : R"([{"kind": "slow", "ms": )" + std::to_string(ms) +
                                  R"(, "times": -1}])");
  }

  // One export; false when the program failed.
  bool run() {
    std::vector<fs::path> args = {input_, dir_ / "players.json"};
    if (tank_stats_) args.insert(args.begin(), "--tank-stats");
    const auto status = test::run_program(test::sibling_program("quillfen-export"), args);
    return status && *status == 0;
  }

  double seconds_per_run(int runs) {
    std::chrono::duration<double> total{0};
    for (int i = 0; i < runs; ++i) {
      forget_earlier_requests();
      const auto start = std::chrono::steady_clock::now();
      run();
      total += std::chrono::steady_clock::now() - start;
    }
    return total.count() / runs;
  }

 private:
  test::StandinApi& api_;
  bool tank_stats_;
  fs::path dir_;
  fs::path input_;
};

void BM_WholeExport(benchmark::State& state) {
  const int players = static_cast<int>(state.range(0));
  const int test_tanks = static_cast<int>(state.range(1));
  const int delay_ms = static_cast<int>(state.range(2));
  const bool tank_stats = state.range(5) != 0;
  test::set_environment("QUILLFEN_API_REQUESTS_PER_SECOND", std::to_string(state.range(3)));
  test::set_environment("QUILLFEN_API_REQUESTS_IN_FLIGHT", std::to_string(state.range(4)));
  test::StandinApi api;
  if (api.port() == 0) {
    state.SkipWithError("no stand-in API (set QUILLFEN_STANDIN_PORT_FILE; see run_benchmarks.sh)");
    return;
  }
  ExportRun exporter(api, players, test_tanks, tank_stats);
  // Faults are taken first come, first served: the delay is the session's only one.
  exporter.set_delay(delay_ms);
  const std::size_t before = api.requests().size();
  std::chrono::duration<double> exporting{0};
  for (auto _ : state) {
    // Each export is a new process with its own limiter; the stand-in forgets the
    // previous one's requests so that it judges every export on its own.
    state.PauseTiming();
    exporter.forget_earlier_requests();
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    const bool ok = exporter.run();
    exporting += std::chrono::steady_clock::now() - start;
    if (!ok) {
      state.SkipWithError("the export failed");
      return;
    }
  }
  const auto iterations = static_cast<double>(state.iterations());
  const double wall = exporting.count() / iterations;
  // Counted after the timed loop, so asking the server costs the figures nothing.
  const auto requests = api.requests();
  std::size_t over_limit = 0;
  for (std::size_t i = before; i < requests.size(); ++i) over_limit += requests[i].limited ? 1 : 0;
  state.counters["requests"] = static_cast<double>(requests.size() - before) / iterations;
  state.counters["over_limit"] = static_cast<double>(over_limit) / iterations;
  if (delay_ms > 0) {
    test::StandinApi fast_api;
    ExportRun fast(fast_api, players, test_tanks, tank_stats);
    fast.set_delay(0);
    const double quick = fast.seconds_per_run(3);
    state.counters["round_trips"] = (wall - quick) / (delay_ms / 1000.0);
  }
}

BENCHMARK(BM_WholeExport)
    ->ArgNames({"players", "test_tanks", "delay_ms", "limit", "in_flight", "tank_stats"})
    ->ArgsProduct({{14}, {0, 20, 60}, {0, 50}, {10}, {8}, {0}})
    ->Args({14, 60, 0, 100, 8, 0})
    ->Args({14, 60, 50, 100, 8, 0})
    ->Args({14, 60, 50, 100, 16, 0})
    ->Args({14, 60, 50, 100, 32, 0})
    ->Args({1000, 0, 0, 10, 8, 0})
    ->Args({1000, 0, 50, 10, 8, 0})
    ->Args({14, 0, 50, 10, 8, 1})
    ->Args({14, 20, 50, 10, 8, 1})
    ->Args({14, 20, 50, 10, 16, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
