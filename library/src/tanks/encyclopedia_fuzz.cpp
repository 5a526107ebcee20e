// Any bytes as an encyclopedia answer and as a tank cache file: a result or
// nothing, never a crash; whatever a cache yields must survive its own round trip.
#include "library/src/tanks/encyclopedia_tanks.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quillfen::tanks;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (const auto tanks = parse_encyclopedia_answer(text)) {
    for (const auto& [id, info] : *tanks) {
      if (info.test_tank) std::abort();  // the encyclopedia marks no test tank
    }
  }
  if (const auto cache = parse_tank_cache(text)) {
    const auto again = parse_tank_cache(tank_cache_text(*cache));
    if (!again || again->tanks.size() != cache->tanks.size()) std::abort();
  }
  return 0;
}
