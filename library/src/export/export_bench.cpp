// The export's own work, without the network: reading the recording (bare stream
// and archive), building the roster, and formatting and writing the players file,
// for a normal battle (14 players) and a very large roster (1000).
#include "library/src/recording/read_recording.h"
#include "library/src/export/players_file.h"
#include "library/src/export/roster.h"
#include "test_support/bench_roster.h"
#include "test_support/recording_builder.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using namespace quillfen;

// Builds the bytes of a whole recording in memory. The players are completed first and added to
// the stream afterwards, because the builder is given the roster as it stands at that moment.
std::string recording(int players) {
  std::vector<test::Player> roster = bench::bench_players(players);
  test::BasePlayerCreateArgsContent args;
  // Both lists are optional and start out absent, so they must be created before the loop can
  // append to them.
  args.accounts.emplace();
  args.categories.emplace();
  for (int i = 0; i < players; ++i) {
    test::Player& p = roster[static_cast<std::size_t>(i)];
    args.accounts->push_back(p.account_id);
    args.categories->push_back({p.account_id, p.team_number == 1 ? 0 : 1});
    p.clan_tag = "CLAN" + std::to_string(i % 5);
    // Every fourth player gets 0 and the others share numbers in small groups: players 1 and 2 get
    // 1000, 3 and 5 get 1001, 6 and 7 get 1002.
    p.prebattle_id = i % 4 == 0 ? 0 : 1000 + i / 3;
    p.serialized_veh_data = std::vector<std::uint8_t>(24, std::uint8_t(i));
    p.gunmarkerlevel = static_cast<std::uint32_t>(i % 4);
  }
  test::RecordingBuilder rec;
  rec.header("{\"clientVersionFromXml\":\"bench\"}")
      .base_player_create("Player_0", test::pickle_base_player_create_args(args));
  // The game sends the roster more than once while the battle loads.
  for (int pass = 0; pass < 2; ++pass) bench::add_roster_in_parts(rec, roster);
  // The amount is the same for any roster, so it weighs far more in the run with 14 players than
  // in the one with 1000.
  for (int i = 0; i < 200; ++i) rec.packet(31, std::string(64, 'x'));  // other traffic
  return rec.bytes();
}

// Answers for any id without a table, so the runs measure the roster and not a tank search. The
// first value stays between 0 and 10: id 2561 gives 9.
exporting::TankLookup bench_tanks() {
  return [](std::uint16_t id) {
    return std::optional<tanks::TankInfo>({std::uint8_t(id % 11), "Tank", "mediumTank", false});
  };
}

// Writes the same recording as a bare stream and inside an archive. Their names carry the player
// count, while `output` is one path that every run overwrites.
struct Files {
  fs::path dir = fs::temp_directory_path() / "quillfen_export_bench";
  fs::path stream, archive, output;
  explicit Files(int players) {
    fs::create_directories(dir);
    const std::string bytes = recording(players);
    stream = dir / ("data_" + std::to_string(players) + ".wotreplay");
    archive = dir / ("replay_" + std::to_string(players) + ".wotbreplay");
    output = dir / "players.json";
    // The unnamed stream closes at the end of the statement, so the file is complete before a
    // benchmark opens it.
    std::ofstream(stream, std::ios::binary) << bytes;
    std::ofstream(archive, std::ios::binary)
        << test::zip_archive({test::ZipEntry{"data.wotreplay", bytes, test::ZipMethod::deflated}});
  }
};

// The files are made before the loop, so only reading and roster building are timed.
void BM_ReadRoster(benchmark::State& state, bool archive) {
  const Files files(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    auto stream = recording::read_recording(archive ? files.archive : files.stream);
    if (!stream) state.SkipWithError(stream.error().c_str());
    auto players = exporting::build_roster(stream.value(), bench_tanks());
    // Keeps the compiler from dropping a roster that nothing else uses.
    benchmark::DoNotOptimize(players.data());
  }
}

void BM_WritePlayersFile(benchmark::State& state) {
  const Files files(static_cast<int>(state.range(0)));
  auto stream = recording::read_recording(files.stream);
  auto players = exporting::build_roster(stream.value(), bench_tanks());
  // No statistics are fetched here, so made-up ones with fractions give the writer real numbers to
  // format.
  for (auto& p : players) {
    p.battles = 12345;
    p.win_rate = 51.234f;
    p.avg_damage = 1234.5678f;
  }
  for (auto _ : state) {
    if (!exporting::write_players_file(files.output, players)) state.SkipWithError("write failed");
  }
}

// Times reading, building and writing together, from the bare stream only, with the player
// statistics left as the roster builder made them.
void BM_ExportOwnWork(benchmark::State& state) {
  const Files files(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    auto stream = recording::read_recording(files.stream);
    auto players = exporting::build_roster(stream.value(), bench_tanks());
    if (!exporting::write_players_file(files.output, players)) state.SkipWithError("write failed");
  }
}

BENCHMARK_CAPTURE(BM_ReadRoster, stream, false)->Arg(14)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ReadRoster, archive, true)->Arg(14)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WritePlayersFile)->Arg(14)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ExportOwnWork)->Arg(14)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

// Stands outside the unnamed namespace because it defines `main`, which must be global.
BENCHMARK_MAIN();
