// Writes a history of many past battles of one author, for measuring the program
// with years of play behind it: the players given meet the author again and again
// (each in about one battle in ten), the others come from a pool of 40,000. The
// archives are dated long ago, so none belongs to a session.
// usage: history_fill DATABASE BATTLES AUTHOR_ID [ACCOUNT_ID ...]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "app/history/history_store.h"
#include "app/history/indexer.h"

int main(int argc, char** argv) {
  using namespace quillfen::battle_history;
  if (argc < 4) {
    std::fprintf(stderr, "usage: history_fill DATABASE BATTLES AUTHOR_ID [ACCOUNT_ID ...]\n");
    return 2;
  }
  const int count = std::atoi(argv[2]);
  const std::int64_t author = std::atoll(argv[3]);
  std::vector<std::int64_t> known;
  for (int i = 4; i < argc; ++i) known.push_back(std::atoll(argv[i]));
  OpenOutcome o = HistoryStore::open(argv[1], "2027-01-04");
  if (!o.store) {
    std::fprintf(stderr, "cannot open: %s\n", o.failure ? o.failure->message.c_str() : "?");
    return 1;
  }
  std::mt19937 random(7);
  std::uniform_int_distribution<std::int64_t> stranger(100'000, 140'000);
  std::uniform_int_distribution<int> chance(0, 9);
  // The file clock's ticks may count from an epoch after now (negative): a year
  // back is taken from the clock, not from its numbers.
  const std::int64_t long_ago =
      file_ticks(std::filesystem::file_time_type::clock::now() - std::chrono::hours(24 * 400));
  std::vector<ReadArchive> batch;
  for (int n = 0; n < count; ++n) {
    Battle b;
    b.arena_id = std::to_string(1'700'000'000'000'000'000LL + n);
    b.started_at = 1'600'000'000 + n * 400LL;
    b.map = "rift";
    b.author_account_id = author;
    b.author_nickname = "author";
    b.result = n % 2 ? Result::win : Result::loss;
    b.author.damage_dealt = 1000 + n % 2000;
    b.author.kills = n % 4;
    b.players.push_back({author, "author", "", 1, 100, {}});
    int next = 1;
    for (std::int64_t k : known) {
      if (k != author && chance(random) == 0 && next < 14) {
        b.players.push_back({k, "p", "", next < 7 ? 1 : 2, 100 + next, {}});
        ++next;
      }
    }
    for (; next < 14; ++next) b.players.push_back({stranger(random), "p", "", next < 7 ? 1 : 2, 100 + next, {}});
    batch.push_back({"fill_" + std::to_string(n) + ".wotbreplay", {1000 + n, long_ago + n}, std::move(b)});
    if (batch.size() == 256 || n == count - 1) {
      if (std::optional<DbError> e = o.store->add_archives(batch)) {
        std::fprintf(stderr, "cannot store: %s\n", e->message.c_str());
        return 1;
      }
      batch.clear();
    }
  }
  std::int64_t battles = 0, players = 0, files = 0;
  if (o.store->counts(battles, players, files)) return 1;
  std::printf("%lld battles, %lld players\n", static_cast<long long>(battles),
              static_cast<long long>(players));
  return 0;
}
