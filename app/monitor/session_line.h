// The battle history's answers as the player sees them: the console line of a
// session's battle, the session under the allies' averages and the players met
// before. Pure.
#pragma once

#include <string>
#include <vector>

#include "app/history/battle.h"
#include "app/history/history_store.h"
#include "app/log/log_severity.h"
#include "app/overlay/colours.h"
#include "app/overlay/history_cells.h"

namespace quillfen::monitor {

struct ConsoleSessionLine {
  std::wstring text;
  logging::LineTint tint;  // the result, in its kind's colour
};

// "Victory · 2,345 damage · 2 kills — session: 7 battles, 57 % wins, 1,820 damage"
// in the current language.
ConsoleSessionLine session_console_line(const battle_history::Battle& battle,
                                        const battle_history::SessionTally& session,
                                        const overlay::Palette& palette);

overlay::SessionSummary session_summary(const battle_history::SessionTally& session);

// The accounts met at least once, for the overlay.
std::vector<overlay::MetBefore> met_before_of(const std::vector<battle_history::Encounter>& found);

}  // namespace quillfen::monitor
