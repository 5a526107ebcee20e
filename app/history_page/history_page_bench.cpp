// The history page of a 10,000-battle history: read from the store and written as
// the menu writes it (the file replaced in one rename), and as the history thread
// writes it again after a battle, from its open store. Goal: at most 1 s.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

#include <unistd.h>

#include "app/history/history_store.h"
#include "app/history_page/page_file.h"
#include "app/i18n/localization.h"

namespace quillfen::history_page {
namespace {

constexpr int kBattles = 10'000;

// A battle every 400 s, 14 players, 300 tanks on 40 maps, some without a record.
battle_history::Battle random_battle(int n, std::mt19937& random) {
  // Accounts start at 2, so none of the other players can be drawn as the author, whose account is
  // 1.
  std::uniform_int_distribution<std::int64_t> account(2, 40'001);
  std::uniform_int_distribution<int> tank(1, 300), map(1, 40), damage(0, 4000);
  battle_history::Battle b;
  b.arena_id = std::to_string(1'700'000'000'000'000'000LL + n);
  b.started_at = 1'700'000'000 + n * 400LL;
  b.author_account_id = 1;
  b.author_nickname = "me";
  b.map = "map_" + std::to_string(map(random));
  b.tank_id = tank(random);
  // Battles 0, 11, 22 and so on have no result and are given no damage or kills below; of the
  // others, odd n win and even n lose.
  b.result = n % 11 == 0 ? battle_history::Result::unknown
                         : (n % 2 ? battle_history::Result::win : battle_history::Result::loss);
  if (b.result != battle_history::Result::unknown) {
    b.author.damage_dealt = damage(random);
    b.author.kills = n % 4;
  }
  // The author comes first on team 1; i from 1 to 6 fills that team and 7 to 13 makes team 2,
  // seven players each.
  b.players.push_back({1, "me", "CLAN", 1, b.tank_id, {}});
  for (int i = 1; i < 14; ++i) b.players.push_back({account(random), "p", "", i < 7 ? 1 : 2, 100 + i, {}});
  return b;
}

struct History {
  std::filesystem::path dir;
  History() {
    // The process id keeps concurrent runs apart; a folder left under the same id is cleared
    // before the store is opened.
    dir = std::filesystem::temp_directory_path() / ("quillfen-page-bench-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    auto store = std::move(battle_history::HistoryStore::open(dir / "history.sqlite3", "2027-01-04").store);
    // A fixed seed gives repeated runs with the same library the same battles, so their times can
    // be compared.
    std::mt19937 random(7);
    std::vector<battle_history::ReadArchive> batch;
    for (int n = 0; n < kBattles; ++n) {
      batch.push_back({"b" + std::to_string(n), {1, n}, random_battle(n, random)});
      // 10,000 battles make 39 batches of 256 and a last one of 16, which the second condition
      // flushes.
      if (batch.size() == 256 || n == kBattles - 1) {
        (void)store->add_archives(batch);
        batch.clear();
      }
    }
  }
  ~History() { std::filesystem::remove_all(dir); }
};

History& history() {
  // Built on the first call and shared by both benchmarks, outside their timed loops; the folder
  // goes when the process exits normally.
  static History h;
  return h;
}

// The last three hours' archives (one every 400 s, written at tick n) are the session.
PageOptions bench_options() {
  PageOptions options;
  options.times.now = 1'700'000'000 + kBattles * 400LL;
  // 3 * 3600 / 400 is 27, so the session takes in ticks 9,973 to 9,999.
  options.session_since_ticks = kBattles - 3 * 3600 / 400;
  options.times.utc_offset_s = 3 * 3600;
  return options;
}

void BM_HistoryPageOf10000Battles(benchmark::State& state) {
  // The call is qualified because the local variable hides the function of the same name.
  History& history = ::quillfen::history_page::history();
  i18n::load_language(1);
  const PageOptions options = bench_options();
  std::size_t bytes = 0;
  for (auto _ : state) {
    // The store is opened by its path in each pass, so opening counts towards the time here,
    // unlike in the benchmark below.
    const PageFileOutcome o = write_history_page(history.dir / "history.sqlite3",
                                                 history.dir / "history.html", "2027-01-04", options);
    if (o.result != PageFileResult::written) state.SkipWithError("the page was not written");
    bytes = o.bytes;
  }
  state.counters["page_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_HistoryPageOf10000Battles)->Unit(benchmark::kMillisecond);

void BM_HistoryPageWrittenAgainAfterABattle(benchmark::State& state) {
  History& history = ::quillfen::history_page::history();
  i18n::load_language(1);
  auto store = std::move(battle_history::HistoryStore::open(history.dir / "history.sqlite3", "2027-01-04").store);
  if (!store) {
    state.SkipWithError("no history");
    return;
  }
  const PageOptions options = bench_options();
  const std::filesystem::path page = history.dir / "history.html";
  (void)write_history_page(*store, page, options);
  for (auto _ : state) {
    // A rewrite does nothing unless the page exists, which is why it is written once before the
    // timed loop.
    const std::optional<PageFileOutcome> o = rewrite_history_page(*store, page, options);
    if (!o || o->result != PageFileResult::written) state.SkipWithError("the page was not written");
  }
}
BENCHMARK(BM_HistoryPageWrittenAgainAfterABattle)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quillfen::history_page

BENCHMARK_MAIN();
