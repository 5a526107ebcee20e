/*
 * Turns outside text, numbers, colours and moments into the strings the page is put together from.
 * Both forms of escaped end in append_escaped, the wide one after a conversion to UTF-8, so one
 * set of escaping rules covers them. The dates rest on local_day, which floors a moment to its
 * day; civil_from_days makes a calendar date of that, and local_date_time adds the time left over.
 * The functions share no state, and the caller adds the UTC offset beforehand.
 */
#include "app/history_page/html_text.h"

#include <cstdio>

#include "common/utf16.h"

namespace quillfen::history_page {

void append_escaped(std::string& out, std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    // The read reports how many bytes it took even when they are ill-formed, so the loop moves on
    // past bad input.
    const unicode::Utf8Read read = unicode::read_utf8(text, at, unicode::IllFormed::maximal_subpart);
    at += read.length;
    if (!read.well_formed) {
      unicode::append_utf8(unicode::replacement_character, out);
      continue;
    }
    switch (read.code_point) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default:
        // The break leaves the switch without appending, which drops tabs and line breaks along
        // with the other control characters.
        if (read.code_point < 0x20 || read.code_point == 0x7F) break;
        unicode::append_utf8(read.code_point, out);
    }
  }
}

std::string escaped(std::string_view text) {
  std::string out;
  append_escaped(out, text);
  return out;
}

std::string escaped(std::wstring_view text) {
  return escaped(unicode::utf16_to_utf8(text, unicode::LoneSurrogates::replace));
}

std::string grouped(std::int64_t n, int language) {
  const std::string digits = std::to_string(n < 0 ? -n : n);
  const std::string separator = language == 0 ? "," : "\u00A0";
  std::string out = n < 0 ? "-" : "";
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A separator goes where a multiple of three digits remains: in 1234567 before i = 1 and i =
    // 4, giving 1,234,567. The i > 0 test keeps 123 from starting with one.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += separator;
    out += digits[i];
  }
  return out;
}

std::string percent(double share, int language) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", share);
  std::string out = text;
  if (language != 0) {
    for (char& c : out) {
      if (c == '.') c = ',';
    }
    return out + "\u00A0%";
  }
  return out + "%";
}

std::string css_colour(overlay::Rgb c) {
  // Just fits the hash, six digits and the terminator, for components up to 255.
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", c.r, c.g, c.b);
  return text;
}

std::int64_t local_day(std::int64_t local_seconds) {
  const std::int64_t day = local_seconds / 86400;
  // Division cuts towards zero, so -1 gives day 0 with remainder -1 and is moved to day -1; -86400
  // has no remainder and stays at -1.
  return local_seconds % 86400 < 0 ? day - 1 : day;
}

namespace {

struct Civil {
  std::int64_t year;
  int month, day;
};

// Days since 1970-01-01 to a date of the proleptic Gregorian calendar (Howard
// Hinnant's days_from_civil, inverted).
Civil civil_from_days(std::int64_t z) {
  // Counts from 0000-03-01 instead, so that a leap day ends its year. Day 11016 becomes 730484:
  // era 4, doe 146096, yoe 399, doy 365, mp 11, which is 29 February; January and February belong
  // to the next calendar year, hence 2000.
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t doe = z - era * 146097;
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  return {yoe + era * 400 + (m <= 2), m, d};
}

}  // namespace

std::string local_date(std::int64_t local_seconds) {
  const Civil c = civil_from_days(local_day(local_seconds));
  char text[32];
  std::snprintf(text, sizeof text, "%04lld-%02d-%02d", static_cast<long long>(c.year), c.month, c.day);
  return text;
}

std::string local_date_time(std::int64_t local_seconds) {
  // From 0 to 86399 before 1970 too, thanks to the floored day: -1 gives 86399, shown as 23:59.
  const std::int64_t in_day = local_seconds - local_day(local_seconds) * 86400;
  char text[16];
  std::snprintf(text, sizeof text, " %02d:%02d", static_cast<int>(in_day / 3600),
                static_cast<int>(in_day % 3600 / 60));
  return local_date(local_seconds) + text;
}

}  // namespace quillfen::history_page
