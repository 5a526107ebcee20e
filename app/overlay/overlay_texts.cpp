#include "app/overlay/overlay_texts.h"

namespace quillfen::overlay {

// TODO(i18n): forward to the string table once it is on main; English until then.
std::wstring overlay_text(std::string_view key) {
  struct Entry {
    std::string_view key;
    const wchar_t* text;
  };
  static constexpr Entry kEnglish[] = {
      {"allies_title", L"Allies"},
      {"enemies_title", L"Enemies"},
      {"averages_label", L"Averages"},
      {"not_available", L"n/a"},
      {"fetch_failed", L"Failed to fetch players"},
      {"not_in_battle", L"You are not in battle"},
      {"user_blocked", L"You are blocked"},
      {"overlay_toggled", L"Overlay toggled (visibility)"},
      {"overlay_no_players_json", L"Overlay: no available players.json"},
  };
  for (const Entry& e : kEnglish) {
    if (e.key == key) return e.text;
  }
  return std::wstring(key.begin(), key.end());
}

}  // namespace quillfen::overlay
