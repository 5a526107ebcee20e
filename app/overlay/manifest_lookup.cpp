/*
 * Binds the publisher flag into small callables that ask the update module anew on each call, so
 * one made before the manifest arrives uses its lists afterwards.
 */
#include "app/overlay/manifest_lookup.h"

#include "app/update/update_record.h"

namespace quillfen::overlay {

BlockedAuthor blocked_authors(bool client_is_lesta) {
  return [client_is_lesta](std::uint32_t account_id) {
    // An empty reason means the account is not blocked.
    return !update::blocked_reason_for(account_id, client_is_lesta).empty();
  };
}

std::function<std::string(std::string_view)> nick_replacements(bool client_is_lesta) {
  return [client_is_lesta](std::string_view nickname) {
    return update::nick_replacement_for(nickname, client_is_lesta);
  };
}

PlayersParse parse_overlay_players(std::string_view text, bool client_is_lesta) {
  return parse_players_text(text, blocked_authors(client_is_lesta));
}

}  // namespace quillfen::overlay
