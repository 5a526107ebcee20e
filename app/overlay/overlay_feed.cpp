/*
 * Fills both status fields from one key, so text and severity change together.
 */
#include "app/overlay/overlay_feed.h"

#include "app/i18n/localization.h"

namespace quillfen::overlay {

void set_status(OverlaySnapshot& snapshot, std::wstring_view key) {
  snapshot.status_text = i18n::localized(key);
  snapshot.status_severity = i18n::severity_of(key);
}

}  // namespace quillfen::overlay
