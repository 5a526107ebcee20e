// Turning a response body into UTF-8 text by the charset its Content-Type names.
#pragma once

#include <string>
#include <string_view>

namespace quillfen::net {

// The value of the `charset` parameter of a Content-Type header value, without
// quotes; empty when there is none.
std::string charset_from_content_type(std::string_view content_type);

// Decodes `bytes` to UTF-8. A byte-order mark decides first (and is dropped);
// otherwise the charset label: UTF-8 (also for an empty or unknown label),
// windows-1252 (also ISO-8859-1, Latin-1 and US-ASCII, as browsers read them),
// windows-1251, KOI8-R, UTF-16LE and UTF-16BE. Every invalid sequence becomes one
// U+FFFD, so the result is always valid UTF-8.
std::string decode_to_utf8(std::string_view bytes, std::string_view charset);

// True when `bytes` is well-formed UTF-8 (no overlongs, surrogates or code points
// above U+10FFFF).
bool is_valid_utf8(std::string_view bytes);

}  // namespace quillfen::net
