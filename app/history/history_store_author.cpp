// The history page's two reads. Each is prepared when asked: the page is written
// at a player's request, not in battle, and the store's hot statements stay as few.
#include "app/history/history_store.h"

#include <limits>

namespace quillfen::battle_history {

std::optional<DbError> HistoryStore::history_author(std::optional<HistoryAuthor>& out) {
  out.reset();
  Statement s;
  // Named as in the account's latest battle. The index on (author, start) answers
  // the grouping without reading a battle row.
  if (std::optional<DbError> e = Statement::prepare(
          db_.get(),
          "SELECT a.author_account_id, coalesce(b.author_nickname, ''), coalesce(p.clan_tag, '') "
          "FROM (SELECT author_account_id, count(*) AS battles, max(started_at) AS last "
          "      FROM battle GROUP BY author_account_id "
          "      ORDER BY battles DESC, last DESC LIMIT 1) a "
          "JOIN battle b ON b.author_account_id = a.author_account_id AND b.started_at = a.last "
          "LEFT JOIN battle_player p ON p.battle_id = b.id AND p.account_id = a.author_account_id "
          "ORDER BY b.id DESC LIMIT 1",
          s)) {
    return e;
  }
  const int rc = s.step();
  if (rc == SQLITE_ROW) out = HistoryAuthor{s.column_int(0), s.column_text(1), s.column_text(2)};
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) return error_of(db_.get(), rc);
  return std::nullopt;
}

std::optional<DbError> HistoryStore::all_author_battles(std::int64_t author,
                                                        std::optional<std::int64_t> session_since_ticks,
                                                        std::vector<AuthorBattle>& out) {
  out.clear();
  Statement s;
  // The result as Result's own numbers, so that no text is compared per row. The
  // session's few archives are one list, made once, that each row is looked up in.
  if (std::optional<DbError> e = Statement::prepare(
          db_.get(),
          "SELECT started_at, coalesce(map, ''), tank_id, "
          "CASE result WHEN 'win' THEN 1 WHEN 'loss' THEN 2 WHEN 'draw' THEN 3 ELSE 0 END, "
          "damage_dealt, kills, survived, id IN (SELECT battle_id FROM indexed_file "
          "WHERE write_time >= ?2 AND battle_id IS NOT NULL) "
          "FROM battle WHERE author_account_id = ?1 ORDER BY started_at, id",
          s)) {
    return e;
  }
  static_assert(static_cast<int>(Result::win) == 1 && static_cast<int>(Result::loss) == 2 &&
                static_cast<int>(Result::draw) == 3);
  s.bind(1, author);
  s.bind(2, session_since_ticks.value_or(std::numeric_limits<std::int64_t>::max()));
  int rc;
  while ((rc = s.step()) == SQLITE_ROW) {
    AuthorBattle b;
    b.started_at = s.column_int(0);
    b.map = s.column_text(1);
    b.tank_id = s.column_optional_int(2);
    b.result = static_cast<Result>(s.column_int(3));
    b.damage_dealt = s.column_optional_int(4);
    b.kills = s.column_optional_int(5);
    if (const std::optional<std::int64_t> survived = s.column_optional_int(6)) b.survived = *survived != 0;
    b.in_session = s.column_int(7) != 0;
    out.push_back(std::move(b));
  }
  if (rc != SQLITE_DONE) return error_of(db_.get(), rc);
  return std::nullopt;
}

}  // namespace quillfen::battle_history
