// The battle the library's reader gives (a JSON object) and the players file the
// export writes, turned into the history's own types.
#pragma once

#include "app/history/battle.h"

#include <string>
#include <string_view>
#include <variant>

namespace quillfen::battle_history {

// A battle, or why the text is not one.
using BattleOrFailure = std::variant<Battle, std::string>;
using FetchedOrFailure = std::variant<FetchedBattle, std::string>;

// The reader's battle object: arena_id (string), started_at, duration_s, map, mode,
// game_version, author_account_id, author_nickname, tank_id, result ("win", "loss",
// "draw" or null), finish_reason, the author's results (missing or null: unknown) and
// players. A battle needs its arena id, start and author; everything else may be
// unknown.
BattleOrFailure battle_from_json(std::string_view json);

// The players file (an array of players, the author marked with is_author), fetched
// at `fetched_at`. A file without an author or without players is no battle.
FetchedOrFailure fetched_from_players_file(std::string_view json, std::int64_t fetched_at);

}  // namespace quillfen::battle_history
