// Which text names why a fetch failed. The causes are the library's
// QUILLFEN_FAILURE_* values (quillfen_last_export_failure); each kind a player can act on
// has its own text, everything else keeps the plain fetch_failed text. Every one
// of them is an error row of the string table, so the console and the overlay show
// it in their error colour.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "app/i18n/keys.h"

namespace quillfen::i18n {

// The key of the text for a failure cause; fetch_failed for "other", for success
// and for any value the library does not define.
std::wstring_view failure_key(std::int32_t cause);

// Every key failure_key can return.
inline constexpr std::array<std::wstring_view, 6> failure_status_keys = {
    keys::fetch_failed,          keys::failure_no_application_id,
    keys::failure_application_id_refused, keys::failure_request_limit,
    keys::failure_api_unreachable, keys::failure_api_error};

}  // namespace quillfen::i18n
