/*
 * Turns stored setting texts into numbers and display switches, and switches back into text or a
 * bit mask. Both parse_decimal overloads share one template, so narrow and wide text follow the
 * same rules, and startup_sort_mode adds its range check on top. Nothing here throws on malformed
 * text: numbers come back empty or as a fallback, and switches keep their defaults.
 */
#include "app/shell/settings_values.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace quillfen::shell {

namespace {
template <typename Char>
std::optional<int> parse_digits(std::basic_string_view<Char> text) {
  std::size_t i = 0;
  // The C locale's white space: space, \t \n \v \f \r.
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  if (i >= text.size() || text[i] < '0' || text[i] > '9') return std::nullopt;
  std::int64_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    // One past the int maximum is let through because the sign is applied later: "-2147483648"
    // needs the magnitude 2147483648. Stopping here also keeps long digit runs from overflowing
    // the 64-bit value.
    if (value > std::int64_t{std::numeric_limits<int>::max()} + 1) return std::nullopt;
  }
  if (negative) value = -value;
  if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
    return std::nullopt;
  }
  return static_cast<int>(value);
}
}  // namespace

std::optional<int> parse_decimal(std::string_view text) { return parse_digits(text); }
std::optional<int> parse_decimal(std::wstring_view text) { return parse_digits(text); }

int startup_sort_mode(std::string_view stored) {
  const std::optional<int> mode = parse_decimal(stored);
  return mode && *mode >= 1 && *mode <= 5 ? *mode : 1;
}

DisplayFields DisplayFields::parse(std::string_view stored) {
  DisplayFields fields;
  if (stored.size() < 5) return fields;
  const std::size_t n = std::min<std::size_t>(stored.size(), fields.on.size());
  for (std::size_t i = 0; i < n; ++i) fields.on[i] = stored[i] == '1';
  return fields;
}

std::string DisplayFields::text() const {
  std::string out;
  for (const bool b : on) out += b ? '1' : '0';
  return out;
}

unsigned DisplayFields::overlay_mask() const {
  unsigned mask = 0;
  // Enum positions 0 to 4 double as bit numbers. team_averages sits at position 6 but takes bit 5,
  // so it is set apart from the loop.
  for (int i = nickname; i <= avg_damage; ++i) {
    if (on[static_cast<std::size_t>(i)]) mask |= 1u << i;
  }
  if (on[team_averages]) mask |= 1u << 5;
  return mask;
}

}  // namespace quillfen::shell
