/*
 * Trims and parses console text and builds the row texts, with no console call and no shared
 * state. The trimming functions return views into the caller's characters, which must outlive the
 * result; the row builders return strings of their own.
 */
#include "app/shell/console_format.h"

namespace quillfen::shell {

namespace {
std::wstring_view drop_leading_blanks(std::wstring_view text) {
  const auto first = text.find_first_not_of(L" \t");
  // Blank text is caught here because substr(npos) would throw std::out_of_range.
  return first == std::wstring_view::npos ? std::wstring_view{} : text.substr(first);
}
}  // namespace

std::wstring_view strip_sort_numbering(std::wstring_view text) {
  text = drop_leading_blanks(text);
  if (!text.empty() && text.front() == L'[') {
    const auto close = text.find(L']');
    if (close != std::wstring_view::npos) text = drop_leading_blanks(text.substr(close + 1));
  }
  return text;
}

std::wstring_view strip_line_end(std::wstring_view line) {
  while (!line.empty() && (line.back() == L'\r' || line.back() == L'\n')) line.remove_suffix(1);
  return line;
}

std::wstring bracketed(int n) { return L"[" + std::to_wstring(n) + L"]"; }

std::wstring menu_row_text(std::wstring_view tag, std::wstring_view text) {
  std::wstring row(tag);
  row += L' ';
  row += text;
  return row;
}

std::wstring toggle_row_text(int n, std::wstring_view label, std::wstring_view state) {
  std::wstring row = bracketed(n);
  row += L' ';
  row += label;
  row += L" - ";
  row += state;
  return row;
}

int exact_choice(std::wstring_view text, int max) {
  // Digits only, without a leading zero: "10" for a tenth row, never "010" or "+1".
  if (text.empty() || text.size() > 2 || text[0] == L'0') return 0;
  int value = 0;
  for (wchar_t c : text) {
    if (c < L'0' || c > L'9') return 0;
    // "10" gives 1, then 1 * 10 + 0 = 10. Two digits at most keep the value below 100, so it
    // cannot overflow.
    value = value * 10 + (c - L'0');
  }
  return value <= max ? value : 0;
}

}  // namespace quillfen::shell
