// The main menu's history page: the history read, the page written into the data
// folder. Opening it in the browser is the shell's (Windows) part.
#pragma once

#include "app/history_page/history_page.h"

#include <filesystem>
#include <optional>
#include <string>

namespace quillfen::battle_history {
class HistoryStore;
}

namespace quillfen::history_page {

enum class PageFileResult {
  written,
  no_battles,  // no history file yet, or one without battles: nothing is written
  unreadable,  // the history could not be opened or read (`detail` says why)
  not_written, // the page could not be written
};

struct PageFileOutcome {
  PageFileResult result = PageFileResult::not_written;
  std::string detail;  // SQLite's message when unreadable
  // A damaged history moved aside on the way (it is rebuilt at the next Run).
  std::optional<std::filesystem::path> moved_aside;
  std::size_t bytes = 0;
};

// Reads the history in `database` (never creating one that is missing) and writes
// the page of the history's author (HistoryStore::history_author) to `page`,
// replacing it in one rename.
// `date` (YYYY-MM-DD) names a damaged history's copy.
PageFileOutcome write_history_page(const std::filesystem::path& database,
                                   const std::filesystem::path& page, std::string_view date,
                                   const PageOptions& options);

// The same from a store already open (the history thread's own).
PageFileOutcome write_history_page(battle_history::HistoryStore& store,
                                   const std::filesystem::path& page, const PageOptions& options);

// A page the player has asked for is kept up to date: written again from `store`
// when `page` is there, left alone (nothing) when it is not.
std::optional<PageFileOutcome> rewrite_history_page(battle_history::HistoryStore& store,
                                                    const std::filesystem::path& page,
                                                    const PageOptions& options);

}  // namespace quillfen::history_page
