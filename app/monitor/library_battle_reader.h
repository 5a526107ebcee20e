// The history's reader of replay archives: the library's (quillfen_read_battle),
// its JSON turned into the history's battle.
#pragma once

#include "app/history/indexer.h"

namespace quillfen::monitor {

battle_history::BattleReader library_battle_reader();

// One archive: its battle, or the library's reason why it is no readable archive.
std::variant<battle_history::Battle, std::string> read_battle_with_library(const std::filesystem::path& archive);

}  // namespace quillfen::monitor
