// Indexing the game's own archives (../shared/real/recordings) into a new history:
// listing, reading each with the library's reader and storing, 32 to a transaction.
// Set beside battle_read_bench's ReadMembers cases (merely reading each archive's
// battle_results.dat and meta.json), the ratio is the indexing's throughput against
// the least any reader must do. Without the archives nothing is measured.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include <unistd.h>

#include "app/history/history_store.h"
#include "app/history/indexer.h"
#include "app/monitor/library_battle_reader.h"

namespace {

namespace fs = std::filesystem;
using namespace quillfen;

fs::path recordings_folder() {
  const char* source = std::getenv("QUILLFEN_SOURCE_DIR");
  return (source != nullptr ? fs::path(source) : fs::current_path()) / ".." / "shared" / "real" / "recordings";
}

// A folder of the real archives (hard links, else copies): all of them, or only
// those that hold the end-of-battle record (an archive without one is read from its
// recording's roster, the reader's costliest case by far).
fs::path archive_folder(const fs::path& real, bool with_record_only) {
  const fs::path dir = fs::temp_directory_path() /
                       ("quillfen-index-archives-" + std::to_string(::getpid()) + (with_record_only ? "-r" : "-a"));
  fs::remove_all(dir);
  fs::create_directories(dir);
  for (const auto& entry : fs::directory_iterator(real)) {
    const std::string name = entry.path().filename().string();
    if (with_record_only && name.find("_no_results") != std::string::npos) continue;
    std::error_code ec;
    fs::create_hard_link(entry.path(), dir / name, ec);
    if (ec) fs::copy_file(entry.path(), dir / name, ec);
  }
  return dir;
}

void BM_IndexRealArchives(benchmark::State& state) {
  const fs::path real = recordings_folder();
  if (!fs::is_directory(real)) {
    state.SkipWithError("no real archives");
    return;
  }
  const fs::path folder = archive_folder(real, state.range(0) == 1);
  const fs::path dir = fs::temp_directory_path() / ("quillfen-index-bench-" + std::to_string(::getpid()));
  std::size_t files = 0;
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(dir);
    fs::create_directories(dir);
    auto store = std::move(battle_history::HistoryStore::open(dir / "history.sqlite3", "2027-01-04").store);
    battle_history::Indexer indexer(*store, monitor::library_battle_reader(), std::chrono::milliseconds(0));
    state.ResumeTiming();
    (void)indexer.plan(folder);
    while (indexer.has_todo()) (void)indexer.step(32);
    files = indexer.done();
  }
  fs::remove_all(dir);
  fs::remove_all(folder);
  state.counters["archives"] = static_cast<double>(files);
}
// 0: every archive; 1: those with the record.
BENCHMARK(BM_IndexRealArchives)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The reader alone over the same archives: what the store adds is the difference.
void BM_ReadRealArchives(benchmark::State& state) {
  const fs::path folder = recordings_folder();
  if (!fs::is_directory(folder)) {
    state.SkipWithError("no real archives");
    return;
  }
  std::vector<fs::path> archives;
  for (const auto& entry : fs::directory_iterator(folder)) archives.push_back(entry.path());
  for (auto _ : state) {
    for (const fs::path& p : archives) benchmark::DoNotOptimize(monitor::read_battle_with_library(p).index());
  }
}
BENCHMARK(BM_ReadRealArchives)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
