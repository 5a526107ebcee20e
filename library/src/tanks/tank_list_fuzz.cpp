// Any bytes as a downloaded tank list: a map or nothing, never a crash.
#include "library/src/tanks/tank_database.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto tanks = quillfen::tanks::parse_tank_list(text);
  if (tanks) {
    for (const auto& [id, info] : *tanks) {
      // Every entry kept is complete; touch it so a bad one would show.
      if (info.short_name.size() + info.tank_class.size() + info.level + id == 0xFFFFFFFFu) {
        return 0;
      }
    }
  }
  return 0;
}
