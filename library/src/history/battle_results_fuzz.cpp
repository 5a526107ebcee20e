// Any byte sequence read as the game's end-of-battle record: a record or a clean
// failure. A record always makes a battle whose JSON text parses.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include <nlohmann/json.hpp>

#include "library/src/history/battle.h"
#include "library/src/history/battle_results.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quillfen::history;
  const auto record = parse_battle_results(std::as_bytes(std::span<const std::uint8_t>(data, size)));
  if (!record) {
    if (record.error().empty()) std::abort();
    return 0;
  }
  ReplayMeta meta;
  meta.author_nickname = "Author";
  if (!record->vehicles.empty()) meta.author_account_id = record->vehicles.front().account_id;
  const Battle battle = battle_from_record(meta, record.value());
  if (battle.players.size() != record->vehicles.size()) std::abort();
  const auto doc = nlohmann::json::parse(battle_json(battle), nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) std::abort();
  return 0;
}
