/*
 * Picks the text that stands in for a nickname without reading the real one.
 */
#include "app/overlay/streamer_names.h"

#include "app/config/config_members.h"
#include "app/overlay/cell_text.h"

namespace quillfen::overlay {

std::u16string streamer_nickname(const OverlayPlayer& player, std::size_t row_number,
                                 const TextContext& context) {
  std::u16string text;
  // An empty tank name counts as unknown, as it would leave the cell blank.
  if (player.tank_short && !player.tank_short->empty()) {
    text = utf8_to_utf16(*player.tank_short);
  } else {
    text = context.player_label + u' ' + ascii_to_utf16(std::to_string(row_number));
  }
  const int limit = config::limit_nick_chars(context.max_nick_chars);
  return ellipsized(std::move(text), static_cast<std::size_t>(limit));
}

}  // namespace quillfen::overlay
