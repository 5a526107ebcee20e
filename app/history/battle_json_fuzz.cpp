// Any text must give a battle, a fetched battle or a reason, never a crash; a battle
// read must hold what the store relies on (an arena id of digits, an author).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/history/battle_json.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quillfen::battle_history;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const BattleOrFailure battle = battle_from_json(text);
  if (const Battle* b = std::get_if<Battle>(&battle)) {
    if (b->arena_id.empty() || b->arena_id.find_first_not_of("0123456789") != std::string::npos) {
      std::abort();
    }
    for (const BattlePlayer& p : b->players) {
      if (p.account_id <= 0) std::abort();
    }
  } else if (std::get<std::string>(battle).empty()) {
    std::abort();
  }
  const FetchedOrFailure fetched = fetched_from_players_file(text, 1);
  if (const FetchedBattle* f = std::get_if<FetchedBattle>(&fetched)) {
    if (f->author_account_id <= 0 || f->players.empty()) std::abort();
  } else if (std::get<std::string>(fetched).empty()) {
    std::abort();
  }
  return 0;
}
