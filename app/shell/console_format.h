// The text and colour rules of the console screens, kept apart from the console
// calls so that they can be checked on any platform.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quillfen::shell {

// Foregrounds of the fixed screen elements (console attribute values).
inline constexpr std::uint16_t kLightGreen = 0x0A;
inline constexpr std::uint16_t kLightCyan = 0x0B;
inline constexpr std::uint16_t kLightRed = 0x0C;
inline constexpr std::uint16_t kYellow = 0x0E;

// Keeps the background half of `current` and replaces the foreground.
constexpr std::uint16_t with_foreground(std::uint16_t current, std::uint16_t foreground) {
  return static_cast<std::uint16_t>((current & 0xF0) | foreground);
}

// A sort-mode text carries its own "[n]" numbering; the screen draws its own, so the
// text's one is dropped: leading blanks, a leading "[...]" and the blanks after it.
std::wstring_view strip_sort_numbering(std::wstring_view text);

// A console line without the carriage returns and line feeds at its end. Nothing else
// is trimmed: menus compare the text exactly, so " 1" is not "1".
std::wstring_view strip_line_end(std::wstring_view line);

// "[n]" for a numbered row.
std::wstring bracketed(int n);

// The rows as one text each, for when there is no console to colour them on.
std::wstring menu_row_text(std::wstring_view tag, std::wstring_view text);
std::wstring toggle_row_text(int n, std::wstring_view label, std::wstring_view state);

// Parses a whole text as 1..max (one or two digits, "1".."max" exactly, no leading
// zero, nothing around it); 0 otherwise.
int exact_choice(std::wstring_view text, int max);

}  // namespace quillfen::shell
