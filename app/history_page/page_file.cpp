/*
 * Reads the author's battles from the history, has the page built from them and replaces the page
 * file, telling the caller how it went. The form that takes a database path opens the store and
 * passes it to the form that takes an open one, which does the work; rewrite_history_page goes
 * there too, but only if the page already exists. Nothing is written unless the reads succeed and
 * an author is found.
 */
#include "app/history_page/page_file.h"

#include <system_error>

#include "app/history/history_store.h"
#include "common/file_replace.h"

namespace quillfen::history_page {

PageFileOutcome write_history_page(const std::filesystem::path& database,
                                   const std::filesystem::path& page, std::string_view date,
                                   const PageOptions& options) {
  PageFileOutcome outcome;
  std::error_code ec;
  // Opening makes a missing file: the history is the indexer's to start.
  if (!std::filesystem::is_regular_file(database, ec)) {
    outcome.result = PageFileResult::no_battles;
    return outcome;
  }
  battle_history::OpenOutcome opened = battle_history::HistoryStore::open(database, date);
  outcome.moved_aside = opened.moved_aside;
  if (!opened.store) {
    outcome.result = PageFileResult::unreadable;
    outcome.detail = opened.failure ? opened.failure->message : std::string();
    return outcome;
  }
  PageFileOutcome written = write_history_page(*opened.store, page, options);
  // The inner call makes a fresh outcome that knows nothing of the opening, so the path of a file
  // put aside is carried over, whatever the result.
  written.moved_aside = std::move(outcome.moved_aside);
  return written;
}

PageFileOutcome write_history_page(battle_history::HistoryStore& store,
                                   const std::filesystem::path& page, const PageOptions& options) {
  PageFileOutcome outcome;
  std::optional<battle_history::HistoryAuthor> author;
  std::vector<battle_history::AuthorBattle> battles;
  std::optional<battle_history::DbError> failure = store.history_author(author);
  if (!failure && author) {
    failure = store.all_author_battles(author->account_id, options.session_since_ticks, battles);
  }
  // Checked before the author, because a failed read can leave the author empty and would
  // otherwise be reported as no battles.
  if (failure) {
    outcome.result = PageFileResult::unreadable;
    outcome.detail = failure->message;
    return outcome;
  }
  if (!author) {
    outcome.result = PageFileResult::no_battles;
    return outcome;
  }
  const std::string html = history_page_html(*author, battles, options);
  if (!files::replace_file(page, html)) {
    outcome.result = PageFileResult::not_written;
    return outcome;
  }
  outcome.result = PageFileResult::written;
  outcome.bytes = html.size();
  return outcome;
}

std::optional<PageFileOutcome> rewrite_history_page(battle_history::HistoryStore& store,
                                                    const std::filesystem::path& page,
                                                    const PageOptions& options) {
  std::error_code ec;
  // A page that is not there gives nullopt, which the caller can tell from a failed write.
  if (!std::filesystem::is_regular_file(page, ec)) return std::nullopt;
  return write_history_page(store, page, options);
}

}  // namespace quillfen::history_page
