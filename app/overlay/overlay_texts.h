// The user-visible texts the overlay draws or logs, in the current language.
#pragma once

#include <string>
#include <string_view>

namespace quillfen::overlay {

// Keys: allies_title, enemies_title, averages_label, not_available, fetch_failed,
// not_in_battle, user_blocked, overlay_toggled, overlay_no_players_json.
std::wstring overlay_text(std::string_view key);

}  // namespace quillfen::overlay
