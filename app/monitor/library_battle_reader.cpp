/*
 * Reads one archive in two stages, the library to JSON and the JSON to a Battle, either of which
 * can end in a reason string instead.
 */
#include "app/monitor/library_battle_reader.h"

#include <memory>

#include "app/history/battle_json.h"
#include "library/include/quillfen/library.h"

namespace quillfen::monitor {

std::variant<battle_history::Battle, std::string> read_battle_with_library(const std::filesystem::path& archive) {
  const std::u16string path = archive.u16string();
  // The library allocates the text, so its own quillfen_free_battle must release it, on every
  // return path.
  const std::unique_ptr<char, decltype(&quillfen_free_battle)> json(
      quillfen_read_battle(reinterpret_cast<const quillfen_utf16*>(path.c_str())), &quillfen_free_battle);
  if (!json) {
    // The reason may be null or empty; the fallback keeps the returned string from being blank.
    const char* reason = quillfen_last_battle_read_failure_message();
    return std::string(reason && *reason ? reason : "not a readable archive");
  }
  battle_history::BattleOrFailure battle = battle_history::battle_from_json(json.get());
  if (battle_history::Battle* b = std::get_if<battle_history::Battle>(&battle)) return std::move(*b);
  return std::get<std::string>(battle);
}

battle_history::BattleReader library_battle_reader() { return read_battle_with_library; }

}  // namespace quillfen::monitor
