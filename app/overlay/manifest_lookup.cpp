#include "app/overlay/manifest_lookup.h"

namespace quillfen::overlay {

// TODO(update): forward to blocked_reason_for / nick_replacement_for once the
// manifest module is on main. Until then the manifest counts as not loaded, for
// which both lists are empty.
BlockedAuthor blocked_authors(bool /*client_is_lesta*/) {
  return [](std::uint32_t) { return false; };
}

std::function<std::string(std::string_view)> nick_replacements(bool /*client_is_lesta*/) {
  return [](std::string_view) { return std::string(); };
}

PlayersParse parse_overlay_players(std::string_view text, bool client_is_lesta) {
  return parse_players_text(text, blocked_authors(client_is_lesta));
}

}  // namespace quillfen::overlay
