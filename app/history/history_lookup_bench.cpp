// The lookups the overlay will make at a battle's start, in a history of 10,000
// battles: each of the 14 players' past battles with and against the author. And
// the store's side of indexing: archives written 32 to a transaction. And the numbers
// remembered for the session, in a history whose every battle was fetched.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

#include <unistd.h>

#include "app/history/history_store.h"

namespace quillfen::battle_history {
namespace {

constexpr int kBattles = 10'000;

// 14 players from a pool of 40,000 accounts, so that some meet again and again.
Battle random_battle(int n, std::mt19937& random) {
  std::uniform_int_distribution<std::int64_t> account(2, 40'001);
  Battle b;
  b.arena_id = std::to_string(1'700'000'000'000'000'000LL + n);
  b.started_at = 1'700'000'000 + n * 400LL;
  b.author_account_id = 1;
  b.result = n % 2 ? Result::win : Result::loss;
  b.author.damage_dealt = 1000 + n % 2000;
  b.players.push_back({1, "me", "", 1, 100, {}});
  for (int i = 1; i < 14; ++i) b.players.push_back({account(random), "p", "", i < 7 ? 1 : 2, 100 + i, {}});
  return b;
}

struct Database {
  std::filesystem::path dir;
  std::unique_ptr<HistoryStore> store;
  std::vector<std::int64_t> last_players;
  Database() {
    dir = std::filesystem::temp_directory_path() / ("quillfen-history-bench-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    store = std::move(HistoryStore::open(dir / "history.sqlite3", "2027-01-04").store);
    std::mt19937 random(7);
    std::vector<ReadArchive> batch;
    for (int n = 0; n < kBattles; ++n) {
      Battle b = random_battle(n, random);
      if (n == kBattles - 1) {
        for (const BattlePlayer& p : b.players) last_players.push_back(p.account_id);
      }
      batch.push_back({"b" + std::to_string(n) + ".wotbreplay", {1, n}, std::move(b)});
      if (batch.size() == 256) {
        (void)store->add_archives(batch);
        batch.clear();
      }
    }
    (void)store->add_archives(batch);
  }
  ~Database() {
    store.reset();
    std::filesystem::remove_all(dir);
  }
};

Database& database() {
  static Database db;
  return db;
}

void BM_PastBattlesOf14Players(benchmark::State& state) {
  Database& db = database();
  std::vector<Encounter> out;
  for (auto _ : state) {
    (void)db.store->encounters(1, db.last_players, 0, out);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_PastBattlesOf14Players)->Unit(benchmark::kMicrosecond);

void BM_AuthorBattlesOfADay(benchmark::State& state) {
  Database& db = database();
  std::vector<BattleSummary> out;
  const std::int64_t since = 1'700'000'000 + (kBattles - 216) * 400LL;  // the last 24 hours
  for (auto _ : state) {
    (void)db.store->author_battles_since(1, since, out);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_AuthorBattlesOfADay)->Unit(benchmark::kMicrosecond);

// A history whose 10,000 battles were all fetched, each with its 14 players'
// statistics: what the session asks of it for remembered numbers.
struct FetchedDatabase {
  std::filesystem::path dir;
  std::unique_ptr<HistoryStore> store;
  std::vector<std::int64_t> last_players;
  std::int64_t last_fetched_at = 0;
  FetchedDatabase() {
    dir = std::filesystem::temp_directory_path() /
          ("quillfen-history-fetched-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    store = std::move(HistoryStore::open(dir / "history.sqlite3", "2027-01-04").store);
    std::mt19937 random(13);
    for (int n = 0; n < kBattles; ++n) {
      const Battle b = random_battle(n, random);
      FetchedBattle f;
      f.fetched_at = last_fetched_at = b.started_at;
      f.author_account_id = 1;
      f.players = b.players;
      for (const BattlePlayer& p : b.players) {
        f.statistics.push_back({p.account_id, 1000 + n, 50.0, 1200.0, {}, {}});
      }
      (void)store->add_fetched(f);
      if (n == kBattles - 1) {
        for (const BattlePlayer& p : f.players) last_players.push_back(p.account_id);
      }
    }
  }
  ~FetchedDatabase() {
    store.reset();
    std::filesystem::remove_all(dir);
  }
};

FetchedDatabase& fetched_database() {
  static FetchedDatabase db;
  return db;
}

// At the session's start: every account fetched in the last hour (9 battles).
void BM_RememberedOfTheLastHour(benchmark::State& state) {
  FetchedDatabase& db = fetched_database();
  std::vector<StoredStatistics> out;
  for (auto _ : state) {
    (void)db.store->statistics_since(db.last_fetched_at - 3600, out);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["accounts"] = static_cast<double>(out.size());
}
BENCHMARK(BM_RememberedOfTheLastHour)->Unit(benchmark::kMicrosecond);

// After a failed fetch: the last numbers of a battle's 14 players.
void BM_RememberedOf14Players(benchmark::State& state) {
  FetchedDatabase& db = fetched_database();
  std::optional<StoredStatistics> one;
  for (auto _ : state) {
    for (const std::int64_t account : db.last_players) {
      (void)db.store->last_statistics(account, one);
      benchmark::DoNotOptimize(one);
    }
  }
}
BENCHMARK(BM_RememberedOf14Players)->Unit(benchmark::kMicrosecond);

// 10,000 archives stored, 32 to a transaction as the indexer does, into a new file.
void BM_Store10000Battles(benchmark::State& state) {
  std::mt19937 random(11);
  std::vector<Battle> battles;
  for (int n = 0; n < kBattles; ++n) battles.push_back(random_battle(n, random));
  const auto dir = std::filesystem::temp_directory_path() / ("quillfen-history-store-" + std::to_string(::getpid()));
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    auto store = std::move(HistoryStore::open(dir / "history.sqlite3", "2027-01-04").store);
    state.ResumeTiming();
    std::vector<ReadArchive> batch;
    for (int n = 0; n < kBattles; ++n) {
      batch.push_back({"b" + std::to_string(n), {1, n}, battles[static_cast<std::size_t>(n)]});
      if (batch.size() == 32) {
        (void)store->add_archives(batch);
        batch.clear();
      }
    }
    (void)store->add_archives(batch);
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_Store10000Battles)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace quillfen::battle_history

BENCHMARK_MAIN();
