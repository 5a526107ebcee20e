// The export's own work, without the network: reading the recording (bare stream
// and archive), building the roster, and formatting and writing the players file,
// for a normal battle (14 players) and a very large roster (1000).
#include "library/src/commands/export_players/read_recording.h"
#include "library/src/commands/export_players/players_file.h"
#include "library/src/commands/export_players/roster.h"
#include "test_support/recording_builder.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using namespace quillfen;

// Builds the same bytes for the same player count, so runs can be compared. The first half of the
// players is team 1, the rest team 2.
std::string recording(int players) {
  test::BasePlayerCreateArgsContent args;
  args.accounts.emplace();
  args.categories.emplace();
  std::vector<test::Player> roster;
  for (int i = 0; i < players; ++i) {
    // The step keeps the ids distinct, and for 1000 players the largest is 507911081, well inside
    // an int.
    const auto id = static_cast<std::uint32_t>(500000000 + i * 7919);
    const bool first_team = i < players / 2;
    args.accounts->push_back(id);
    args.categories->push_back({id, first_team ? 0 : 1});
    test::Player p;
    p.account_id = id;
    p.nickname = "Player_" + std::to_string(i);
    p.team_number = first_team ? 1 : 2;
    p.clan_tag = "CLAN" + std::to_string(i % 5);
    // Every fourth player gets 0; the others share ids in small groups: players 1 and 2 get 1000,
    // players 3 and 5 get 1001.
    p.prebattle_id = i % 4 == 0 ? 0 : 1000 + i / 3;
    // 24 equal bytes holding the low byte of i, so the content repeats after 256 players.
    p.serialized_veh_data = std::vector<std::uint8_t>(24, std::uint8_t(i));
    p.gunmarkerlevel = static_cast<std::uint32_t>(i % 4);
    roster.push_back(std::move(p));
  }
  test::RecordingBuilder rec;
  rec.header("{\"clientVersionFromXml\":\"bench\"}")
      .base_player_create("Player_0", test::pickle_base_player_create_args(args));
  // The game sends the roster more than once while the battle loads; a message
  // holds at most 64 KiB, so a large roster goes out in parts.
  for (int pass = 0; pass < 2; ++pass) {
    // 14 players fit in one message per pass; 1000 players take ten, so twenty over both passes.
    // The min below cuts the last part to what is left.
    for (std::size_t at = 0; at < roster.size(); at += 100) {
      const auto end = roster.begin() + static_cast<std::ptrdiff_t>(std::min(roster.size(), at + 100));
      rec.arena_update(std::vector<test::Player>(roster.begin() + static_cast<std::ptrdiff_t>(at), end));
    }
  }
  for (int i = 0; i < 200; ++i) rec.packet(31, std::string(64, 'x'));  // other traffic
  return rec.bytes();
}

// Answers every id without a miss, so the timings hold no tank list loading. The first field
// cycles through 0 to 10.
export_players::TankLookup bench_tanks() {
  return [](std::uint16_t id) {
    return std::optional<export_players::TankInfo>({std::uint8_t(id % 11), "Tank", "mediumTank", false});
  };
}

// Writes the same recording twice, bare and deflated in an archive, so that the two read cases
// differ only in the container. Each temporary stream closes at the end of its statement, so the
// files are complete before a benchmark reads them. The output path is the same for every roster
// size and is overwritten.
struct Files {
  fs::path dir = fs::temp_directory_path() / "quillfen_export_bench";
  fs::path stream, archive, output;
  explicit Files(int players) {
    fs::create_directories(dir);
    const std::string bytes = recording(players);
    stream = dir / ("data_" + std::to_string(players) + ".wotreplay");
    archive = dir / ("replay_" + std::to_string(players) + ".wotbreplay");
    output = dir / "players.json";
    std::ofstream(stream, std::ios::binary) << bytes;
    std::ofstream(archive, std::ios::binary)
        << test::zip_archive({test::ZipEntry{"data.wotreplay", bytes, test::ZipMethod::deflated}});
  }
};

void BM_ReadRoster(benchmark::State& state, bool archive) {
  // Built before the loop, so creating the recording is not timed.
  const Files files(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    auto stream = export_players::read_recording(archive ? files.archive : files.stream);
    if (!stream) state.SkipWithError(stream.error().c_str());
    auto players = export_players::build_roster(stream.value(), bench_tanks());
    // Keeps the optimizer from dropping a roster that nothing else uses.
    benchmark::DoNotOptimize(players.data());
  }
}

void BM_WritePlayersFile(benchmark::State& state) {
  const Files files(static_cast<int>(state.range(0)));
  auto stream = export_players::read_recording(files.stream);
  auto players = export_players::build_roster(stream.value(), bench_tanks());
  // No lookup runs here, so the statistics are set by hand; the fractions give the formatter real
  // digits to write.
  for (auto& p : players) {
    p.battles = 12345;
    p.win_rate = 51.234f;
    p.avg_damage = 1234.5678f;
  }
  for (auto _ : state) {
    if (!export_players::write_players_file(files.output, players)) state.SkipWithError("write failed");
  }
}

// Runs reading, roster and writing as one timed chain. Unlike the write benchmark it fills in no
// statistics.
void BM_ExportOwnWork(benchmark::State& state) {
  const Files files(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    auto stream = export_players::read_recording(files.stream);
    auto players = export_players::build_roster(stream.value(), bench_tanks());
    if (!export_players::write_players_file(files.output, players)) state.SkipWithError("write failed");
  }
}

// The last macro argument becomes the `archive` parameter, and Arg is the player count that
// state.range(0) returns.
BENCHMARK_CAPTURE(BM_ReadRoster, stream, false)->Arg(14)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ReadRoster, archive, true)->Arg(14)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WritePlayersFile)->Arg(14)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ExportOwnWork)->Arg(14)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
