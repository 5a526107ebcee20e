/*
 * Works out how a log line looks without touching the console, clock or file. The message text
 * picks a colour through three word lists, and that colour is then merged into the console's
 * current attribute; the time stamp and the UTF-8 encoding are separate steps that do not depend
 * on the colour.
 */
#include "app/config/log_format.h"

#include "common/utf16.h"

#include <array>
#include <cstdio>

namespace quillfen::config {
namespace {

// U+274C cross mark, U+26A0 warning sign, U+2705 check mark.
constexpr std::array<std::wstring_view, 7> error_words{
    L"\u274C", L"Не удалось", L"ошиб", L"не найден", L"failed", L"error", L"Ошибка"};
constexpr std::array<std::wstring_view, 2> warning_words{L"\u26A0", L"Предупрежд"};
constexpr std::array<std::wstring_view, 6> success_words{
    L"\u2705", L"Готов", L"Найден", L"Найдена", L"Успешно", L"успешно"};

template <std::size_t N>
bool contains_any(std::wstring_view text, const std::array<std::wstring_view, N>& words) {
  for (std::wstring_view word : words) {
    if (text.find(word) != std::wstring_view::npos) return true;
  }
  return false;
}

}  // namespace

LogColour message_colour(std::wstring_view message) {
  // The order decides mixed messages: "Найдена ошибка" holds both "Найден" and "ошиб" and comes
  // out red.
  if (contains_any(message, error_words)) return LogColour::light_red;
  if (contains_any(message, warning_words)) return LogColour::yellow;
  if (contains_any(message, success_words)) return LogColour::light_green;
  return LogColour::unchanged;
}

std::uint16_t coloured_attribute(std::uint16_t current, LogColour colour) {
  std::uint16_t foreground = 0;
  switch (colour) {
    case LogColour::unchanged: return current;
    case LogColour::light_red: foreground = 0x0C; break;
    case LogColour::yellow: foreground = 0x0E; break;
    case LogColour::light_green: foreground = 0x0A; break;
  }
  // Clears the low four bits, the foreground, before setting the new one: 0x17 with yellow gives
  // 0x10 | 0x0E = 0x1E.
  return static_cast<std::uint16_t>((current & 0xFFF0) | foreground);
}

std::wstring format_log_line(unsigned hour, unsigned minute, unsigned second,
                             std::wstring_view message) {
  // Room for three ten-digit numbers, five other characters and the terminator, 36 in all, so even
  // out-of-range times are not cut.
  char stamp[40];
  std::snprintf(stamp, sizeof stamp, "[%02u:%02u:%02u] ", hour, minute, second);
  std::wstring line(stamp, stamp + std::char_traits<char>::length(stamp));
  line.append(message);
  return line;
}

std::string to_utf8(std::wstring_view text) {
  return unicode::utf16_to_utf8(text, unicode::LoneSurrogates::replace);
}

}  // namespace quillfen::config
