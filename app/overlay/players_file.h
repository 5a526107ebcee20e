// Reading the players file the export writes (a JSON array of player objects) into
// the overlay's records.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "app/overlay/overlay_player.h"

namespace quillfen::overlay {

struct PlayersParse {
  bool ok = false;
  std::vector<OverlayPlayer> players;
};

// Answers whether the recording's author (by account id) may not use the overlay.
using BlockedAuthor = std::function<bool(std::uint32_t account_id)>;

// Fails on text that is not a JSON array, and on a file whose author is blocked
// (then no player at all is returned). Elements that are not objects and members
// of the wrong JSON type are skipped. Numbers out of a field's range saturate.
PlayersParse parse_players_text(std::string_view text, const BlockedAuthor& is_blocked);

}  // namespace quillfen::overlay
