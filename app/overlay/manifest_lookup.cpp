/*
 * Binds a publisher to the manifest lookups, which run anew at each call of the returned
 * functions.
 */
#include "app/overlay/manifest_lookup.h"

#include "app/update/update_record.h"

namespace quillfen::overlay {

// The function keeps a reference, so the publisher row must outlive it. An empty reason means not
// blocked.
BlockedAuthor blocked_authors(const config::PublisherRow& publisher) {
  return [&publisher](std::uint32_t account_id) {
    return !update::blocked_reason_for(account_id, publisher).empty();
  };
}

std::function<std::string(std::string_view)> nick_replacements(
    const config::PublisherRow& publisher) {
  return [&publisher](std::string_view nickname) {
    return update::nick_replacement_for(nickname, publisher);
  };
}

PlayersParse parse_overlay_players(std::string_view text, const config::PublisherRow& publisher) {
  return parse_players_text(text, blocked_authors(publisher));
}

}  // namespace quillfen::overlay
