/*
 * Looks up text and severity by the same key and passes both to the log, so the wording never
 * decides a line's colour.
 */
#include "app/i18n/keyed_lines.h"

#include "app/log/log.h"
#include "app/i18n/localization.h"

namespace quillfen::i18n {

void say(std::wstring_view key) { logging::log_message(localized(key), severity_of(key)); }

void say_with(std::wstring_view key, std::wstring_view tail) {
  logging::log_message(localized_with(key, tail), severity_of(key));
}

}  // namespace quillfen::i18n
