// Any text read as a replay archive's meta.json: its fields or a clean failure. A
// battle made from them has JSON text that parses.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include <nlohmann/json.hpp>

#include "library/src/history/battle.h"
#include "library/src/history/replay_meta.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quillfen::history;
  const auto meta = parse_replay_meta(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!meta) {
    if (meta.error().empty()) std::abort();
    return 0;
  }
  const auto doc = nlohmann::json::parse(battle_json(battle_from_roster(meta.value(), {})), nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) std::abort();
  return 0;
}
