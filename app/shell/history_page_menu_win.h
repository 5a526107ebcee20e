// The history page beyond the menu: kept up to date while a run goes on.
#pragma once

#include <cstdint>

namespace quillfen::battle_history {
class HistoryStore;
}

namespace quillfen::shell {

// On the history thread after battles of the session were stored: history.html,
// when the player has one, written again from `store`, so that the browser's
// refresh shows the session. Failures go to log.txt only.
void keep_history_page_fresh(battle_history::HistoryStore& store, std::int64_t session_since_ticks);

}  // namespace quillfen::shell
