// The author's whole history as the history page reads it: one row per battle of
// one account, and which account the history is about.
#pragma once

#include "app/history/battle.h"

#include <cstdint>
#include <optional>
#include <string>

namespace quillfen::battle_history {

struct AuthorBattle {
  std::int64_t started_at = 0;  // Unix seconds
  std::string map;
  std::optional<std::int64_t> tank_id;
  Result result = Result::unknown;
  std::optional<std::int64_t> damage_dealt;
  std::optional<std::int64_t> kills;
  std::optional<bool> survived;
  // An archive of it was written since the session began: the console's rule for
  // the session, so that the page and the console count the same battles.
  bool in_session = false;
};

struct HistoryAuthor {
  std::int64_t account_id = 0;
  std::string nickname;  // as the author's latest battle names them
  std::string clan_tag;  // "" when none, or when the roster does not say
};

}  // namespace quillfen::battle_history
