/*
 * Widens each key char by char, which suits ASCII keys, before the lookup.
 */
#include "app/overlay/overlay_texts.h"

#include "app/i18n/localization.h"

namespace quillfen::overlay {

std::wstring overlay_text(std::string_view key) {
  return i18n::localized(std::wstring(key.begin(), key.end()));
}

}  // namespace quillfen::overlay
