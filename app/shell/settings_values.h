// How the menus read and write the settings they show: numbers stored as text and
// the seven display-field switches.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace quillfen::shell {

// A decimal integer as a standard string-to-integer conversion reads it: leading
// whitespace and one sign accepted, reading stops at the first non-digit. Nothing
// without a leading digit or outside the 32-bit range.
std::optional<int> parse_decimal(std::string_view text);
std::optional<int> parse_decimal(std::wstring_view text);

// The start-up sort mode of a stored text: its number when it lies in 1..5, else 1.
int startup_sort_mode(std::string_view stored);

// The seven display fields in their stored order.
struct DisplayFields {
  enum Index { nickname, tank, battles, win_rate, avg_damage, smart_display, team_averages };
  std::array<bool, 7> on{true, true, true, true, true, false, true};

  // Defaults, then positions 1-5 from a text of at least five characters ('1' on,
  // anything else off), position 6 and 7 only when the text is that long.
  static DisplayFields parse(std::string_view stored);
  // Seven characters of '1' and '0'.
  std::string text() const;
  // The overlay's bit mask: bit 0 nickname, 1 tank, 2 battles, 3 win rate,
  // 4 average damage, 5 team averages (smart display travels on its own).
  unsigned overlay_mask() const;
};

}  // namespace quillfen::shell
