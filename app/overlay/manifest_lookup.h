// The version manifest's per-publisher lists as the overlay uses them: blocked
// recording authors and nickname replacements. Both answer "nothing" while the
// manifest has not been loaded.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "app/config/publishers.h"
#include "app/overlay/players_file.h"

namespace quillfen::overlay {

BlockedAuthor blocked_authors(const config::PublisherRow& publisher);
std::function<std::string(std::string_view nickname)> nick_replacements(
    const config::PublisherRow& publisher);

// parse_players_text with the manifest's blocked list of the given publisher.
PlayersParse parse_overlay_players(std::string_view text, const config::PublisherRow& publisher);

}  // namespace quillfen::overlay
