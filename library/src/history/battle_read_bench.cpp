// Reading each real replay archive as a battle (read_battle: meta.json and the
// end-of-battle record parsed, or the recording's roster without a record) beside
// merely reading the same archive's battle_results.dat and meta.json members, the
// least any reader of the history must do. The ratio of the two per archive is the
// reader's own cost. The archives are ../shared/real/recordings from the repository
// (QUILLFEN_SOURCE_DIR, else the working folder); without them nothing is measured.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "library/src/history/battle.h"
#include "library/src/recording/archive_reader.h"

namespace {

namespace fs = std::filesystem;
using namespace quillfen;

void read_battle_case(benchmark::State& state, const fs::path& path) {
  std::size_t players = 0;
  for (auto _ : state) {
    const auto battle = history::read_battle(path);
    if (!battle) {
      state.SkipWithError(battle.error().c_str());
      return;
    }
    players = battle->players.size();
    benchmark::DoNotOptimize(players);
  }
  state.counters["players"] = static_cast<double>(players);
}

void read_members_case(benchmark::State& state, const fs::path& path) {
  for (auto _ : state) {
    std::ifstream file(path, std::ios::binary);
    auto meta = recording::read_archive_member(file, "meta.json", history::kMaxReplayMetaSize);
    auto results = recording::read_archive_member(file, "battle_results.dat", history::kMaxBattleResultsSize);
    if (!meta.bytes) {
      state.SkipWithError(meta.bytes.error().c_str());
      return;
    }
    benchmark::DoNotOptimize(meta.bytes.value().data());
    benchmark::DoNotOptimize(results.missing);
  }
}

fs::path recordings_folder() {
  const char* source = std::getenv("QUILLFEN_SOURCE_DIR");
  return (source != nullptr ? fs::path(source) : fs::current_path()) / ".." / "shared" / "real" / "recordings";
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<fs::path> archives;
  const fs::path folder = recordings_folder();
  if (fs::is_directory(folder)) {
    for (const auto& entry : fs::directory_iterator(folder)) {
      if (entry.path().extension() == ".wotbreplay") archives.push_back(entry.path());
    }
  }
  std::sort(archives.begin(), archives.end());
  if (archives.empty()) std::fprintf(stderr, "no archive in %s: nothing to measure\n", folder.string().c_str());
  for (const fs::path& path : archives) {
    const std::string name = path.stem().string();
    benchmark::RegisterBenchmark(("ReadBattle/" + name).c_str(), read_battle_case, path);
    benchmark::RegisterBenchmark(("ReadMembers/" + name).c_str(), read_members_case, path);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
