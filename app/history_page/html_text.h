// The pieces of text the history page is made of: outside text made safe for HTML,
// numbers and dates as the player's language writes them, colours as CSS.
#pragma once

#include "app/overlay/colours.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace quillfen::history_page {

// Appends `text` (from outside: nicknames, map names, clan tags) so that HTML shows
// it as text, in element content and in quoted attributes alike. Ill-formed UTF-8
// becomes U+FFFD and control characters are dropped, so the page stays valid UTF-8.
void append_escaped(std::string& out, std::string_view text);
std::string escaped(std::string_view text);

// Our own wide texts (the string table) as UTF-8, escaped as above.
std::string escaped(std::wstring_view text);

// `n` with its thousands grouped: "12,345" in English, "12 345" (no-break space) in
// Russian and Ukrainian (language 0 English, 1 Russian, 2 Ukrainian).
std::string grouped(std::int64_t n, int language);

// A share in per cent with one decimal: "57.1%" in English, "57,1 %" otherwise.
std::string percent(double share, int language);

// "#rrggbb".
std::string css_colour(overlay::Rgb colour);

// A moment in local seconds (Unix seconds plus the UTC offset) as "YYYY-MM-DD" and
// as "YYYY-MM-DD HH:MM".
std::string local_date(std::int64_t local_seconds);
std::string local_date_time(std::int64_t local_seconds);

// The day number of a moment in local seconds: days since 1970-01-01, floored.
std::int64_t local_day(std::int64_t local_seconds);

}  // namespace quillfen::history_page
