// Indexes a folder of replay archives with the library's reader into a new history
// and writes its history page, as the main menu would: for the browser test and for
// a look at the page. Usage: history_page_probe ARCHIVES OUT_DIR [colour_blind]
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>

#include "app/history/history_store.h"
#include "app/history/indexer.h"
#include "app/history_page/page_file.h"
#include "app/i18n/localization.h"
#include "app/monitor/library_battle_reader.h"

// Fills the history through a store, closes it, then hands the page writer only the database's
// path. Exit status is 2 for missing arguments, 1 when a step fails and 0 once the page is
// written.
int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  using namespace quillfen;
  if (argc < 3) {
    std::fprintf(stderr, "usage: history_page_probe ARCHIVES OUT_DIR [colour_blind]\n");
    return 2;
  }
  const fs::path archives = argv[1], out = argv[2];
  const fs::path db = out / "history.sqlite3";
  std::error_code ec;
  fs::create_directories(out, ec);
  // SQLite keeps a database's recent writes in the -wal file and its index in -shm, so all three
  // go together for the history to start empty. A missing file is the normal case, hence the
  // unread error code.
  for (const char* stale : {"history.sqlite3", "history.sqlite3-wal", "history.sqlite3-shm"}) {
    fs::remove(out / stale, ec);
  }
  {
    // The indexer works on this store and is declared after it, so it is destroyed first; both are
    // gone before the page is written.
    battle_history::OpenOutcome opened = battle_history::HistoryStore::open(db, "2027-01-04");
    if (!opened.store) {
      std::fprintf(stderr, "cannot make %s\n", db.string().c_str());
      return 1;
    }
    battle_history::Indexer indexer(*opened.store, monitor::library_battle_reader(),
                                    std::chrono::milliseconds(0));
    // plan() and step() report failure with a true result, unlike the store check above.
    if (indexer.plan(archives)) {
      std::fprintf(stderr, "cannot list %s\n", archives.string().c_str());
      return 1;
    }
    while (indexer.has_todo()) {
      if (indexer.step(32)) {
        std::fprintf(stderr, "cannot store the battles\n");
        return 1;
      }
    }
  }
  i18n::load_language(0);
  history_page::PageOptions options;
  // Another word here is ignored and leaves the default scheme.
  if (argc > 3 && std::string(argv[3]) == "colour_blind") options.scheme = overlay::ColourScheme::colour_blind;
  options.times.now = static_cast<std::int64_t>(std::time(nullptr));
  const history_page::PageFileOutcome o =
      history_page::write_history_page(db, out / "history.html", "2027-01-04", options);
  if (o.result != history_page::PageFileResult::written) {
    std::fprintf(stderr, "the page was not written: %s\n", o.detail.c_str());
    return 1;
  }
  std::printf("%s %zu bytes\n", (out / "history.html").string().c_str(), o.bytes);
  return 0;
}
