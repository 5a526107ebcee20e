// Streamer mode: what an audience watching the overlay may see of other players.
// Their nicknames (and with them any clan tag) never reach the screen; their tank
// stands in, and a player whose tank is unknown is counted by row. Statistics,
// colours and the order of the rows stay those of the real players: the rows are
// still sorted by the real nickname, which is never shown.
#pragma once

#include <cstddef>
#include <string>

#include "app/overlay/overlay_player.h"
#include "app/overlay/team_table.h"

namespace quillfen::overlay {

// The nickname cell of a player who is not the author: the tank's short name, or
// the context's player label, a space and `row_number` (1 for the window's first
// row) when the tank is unknown; cut at the context's nickname length like a
// nickname, so a long tank name cannot widen the column beyond a name's limit.
std::u16string streamer_nickname(const OverlayPlayer& player, std::size_t row_number,
                                 const TextContext& context);

}  // namespace quillfen::overlay
