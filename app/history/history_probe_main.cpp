// Indexes a folder of test archives (the reader's battle JSON, history_test_files.h)
// into a history database and prints its counts: lets a test kill an indexing
// process at any moment and look at what it left.
// usage: history_probe DATABASE FOLDER
#include <cstdio>
#include <filesystem>

#include "app/history/history_store.h"
#include "app/history/history_test_files.h"
#include "app/history/indexer.h"

int main(int argc, char** argv) {
  using namespace quillfen::battle_history;
  if (argc != 3) {
    std::fprintf(stderr, "usage: history_probe DATABASE FOLDER\n");
    return 2;
  }
  OpenOutcome o = HistoryStore::open(argv[1], "2027-01-04");
  if (!o.store) {
    std::fprintf(stderr, "cannot open: %s\n", o.failure ? o.failure->message.c_str() : "?");
    return 1;
  }
  Indexer indexer(*o.store, test_files::read_json_archive, std::chrono::milliseconds(0));
  if (std::error_code ec = indexer.plan(argv[2])) {
    std::fprintf(stderr, "cannot list: %s\n", ec.message().c_str());
    return 1;
  }
  while (indexer.has_todo()) {
    if (std::optional<DbError> e = indexer.step(8)) {
      std::fprintf(stderr, "cannot store: %s\n", e->message.c_str());
      return 1;
    }
  }
  std::int64_t battles = 0, players = 0, files = 0;
  if (o.store->counts(battles, players, files)) return 1;
  std::printf("%lld %lld %lld\n", static_cast<long long>(battles), static_cast<long long>(players),
              static_cast<long long>(files));
  return 0;
}
