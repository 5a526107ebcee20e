#include <windows.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cwchar>

#include "app/log/log.h"
#include "app/i18n/keys.h"
#include "app/i18n/localization.h"
#include "app/shell/banner.h"
#include "app/shell/console.h"
#include "app/shell/console_format.h"
#include "app/shell/credits_settings.h"

namespace quillfen::shell {

namespace {

// The screens write the console themselves, while log lines reach it through the
// log's console writer. Before the screen writes or reads, the lines logged before
// it are let through, so that a title logged above its rows stays above them. Only
// the main thread draws screens, and only before the hotkeys run; it may wait for
// the console then, as the menus wait for the player anyway.
void let_logged_lines_through() { (void)logging::wait_for_console_log(std::chrono::hours(24)); }

HANDLE output_handle() {
  let_logged_lines_through();
  HANDLE h = ::GetStdHandle(STD_OUTPUT_HANDLE);
  return h == INVALID_HANDLE_VALUE ? nullptr : h;
}

HANDLE input_handle() {
  HANDLE h = ::GetStdHandle(STD_INPUT_HANDLE);
  return h == INVALID_HANDLE_VALUE ? nullptr : h;
}

// The attribute to restore after a coloured part; 0 (black background) when it
// cannot be read.
WORD current_attribute(HANDLE out) {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (out == nullptr || !::GetConsoleScreenBufferInfo(out, &info)) return 0;
  return info.wAttributes;
}

void write(HANDLE out, std::wstring_view text) {
  // WriteConsoleW takes a DWORD count; the screens never come near that limit, but
  // write in pieces anyway so that no length is ever cut.
  while (!text.empty()) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(text.size(), 16384));
    DWORD written = 0;
    if (!::WriteConsoleW(out, text.data(), chunk, &written, nullptr) || written == 0) return;
    text.remove_prefix(written);
  }
}

void write_colored(HANDLE out, WORD saved, std::wstring_view text, WORD foreground) {
  ::SetConsoleTextAttribute(out, with_foreground(saved, foreground));
  write(out, text);
  ::SetConsoleTextAttribute(out, saved);
}

// Wine's console host (conhost in terminal mode) dies on SetCurrentConsoleFontEx,
// taking the program's console with it; its terminal decides the font anyway.
bool console_font_is_fixed_by_host() {
  HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
  return ntdll != nullptr && ::GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

}  // namespace

bool has_console_output() { return output_handle() != nullptr; }

void write_console(std::wstring_view text) {
  if (HANDLE out = output_handle()) write(out, text);
}

void print_line(std::wstring_view text) {
  if (HANDLE out = output_handle()) {
    write(out, text);
    write(out, L"\r\n");
  }
  logging::log_screen_line(text);
}

void write_console_colored(std::wstring_view text, unsigned short foreground) {
  HANDLE out = output_handle();
  if (out == nullptr) return;
  write_colored(out, current_attribute(out), text, foreground);
}

void clear_console() {
  HANDLE out = output_handle();
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (out == nullptr || !::GetConsoleScreenBufferInfo(out, &info)) return;
  // The whole buffer, scrolled-away rows included, not just the visible window.
  const DWORD cells = static_cast<DWORD>(info.dwSize.X) * static_cast<DWORD>(info.dwSize.Y);
  const COORD origin{0, 0};
  DWORD done = 0;
  ::FillConsoleOutputCharacterW(out, L' ', cells, origin, &done);
  ::FillConsoleOutputAttribute(out, info.wAttributes, cells, origin, &done);
  ::SetConsoleCursorPosition(out, origin);
}

void print_banner() { write_console(banner_text()); }

void print_credits() {
  HANDLE out = output_handle();
  if (out == nullptr) return;
  const WORD saved = current_attribute(out);
  write(out, i18n::localized(i18n::keys::author_label));
  write(out, L" ");
  write_colored(out, saved, kAuthorName, kLightCyan);
  write(out, L"\r\n");
  // A build without a channel configured shows no contact line rather than an empty one.
  if (const std::wstring channel = channel_url(); !channel.empty()) {
    write(out, i18n::localized(i18n::keys::contact_label));
    write(out, L" ");
    write_colored(out, saved, channel, kLightCyan);
    write(out, L"\r\n");
  }
  write(out, L"\r\n");
}

void print_menu_option(std::wstring_view tag, std::wstring_view text) {
  HANDLE out = output_handle();
  if (out == nullptr) {
    logging::log_screen_line(menu_row_text(tag, text));
    return;
  }
  const WORD saved = current_attribute(out);
  write(out, L"  ");
  write_colored(out, saved, tag, kLightGreen);
  write(out, L" ");
  write(out, text);
  write(out, L"\r\n");
}

void print_menu_option(int n, std::wstring_view text) { print_menu_option(bracketed(n), text); }

void print_toggle_row(int n, std::wstring_view label, bool on) {
  HANDLE out = output_handle();
  const std::wstring_view state = i18n::localized(on ? i18n::keys::display_field_enabled
                                                     : i18n::keys::display_field_disabled);
  if (out == nullptr) {
    logging::log_screen_line(toggle_row_text(n, label, state));
    return;
  }
  const WORD saved = current_attribute(out);
  write(out, L"  ");
  write_colored(out, saved, bracketed(n), kLightGreen);
  write(out, L" ");
  write(out, label);
  write(out, L" - ");
  write_colored(out, saved, state, on ? kLightGreen : kLightRed);
  write(out, L"\r\n");
}

void print_sort_option(int n, std::wstring_view text, int current_mode) {
  const std::wstring_view shown = strip_sort_numbering(text);
  HANDLE out = output_handle();
  if (out == nullptr) {
    logging::log_screen_line(menu_row_text(bracketed(n), shown));
    return;
  }
  const WORD saved = current_attribute(out);
  write(out, L"  ");
  write_colored(out, saved, bracketed(n), kLightGreen);
  write(out, L" ");
  if (n == current_mode) {
    write_colored(out, saved, shown, kLightGreen);
  } else {
    write(out, shown);
  }
  write(out, L"\r\n");
}

bool input_is_console() {
  HANDLE in = input_handle();
  DWORD mode = 0;
  return in != nullptr && ::GetConsoleMode(in, &mode) != FALSE;
}

std::wstring read_console_line() {
  let_logged_lines_through();  // the prompt before the answer
  HANDLE in = input_handle();
  if (in == nullptr) return {};
  std::array<wchar_t, 512> buffer{};
  DWORD read = 0;
  if (!::ReadConsoleW(in, buffer.data(), 511, &read, nullptr) || read == 0) return {};
  return std::wstring(strip_line_end({buffer.data(), read}));
}

void set_console_font(std::wstring_view face, short height) {
  HANDLE out = output_handle();
  if (out == nullptr || console_font_is_fixed_by_host()) return;
  CONSOLE_FONT_INFOEX font{};
  font.cbSize = sizeof(font);
  if (!::GetCurrentConsoleFontEx(out, FALSE, &font)) return;
  font.FontWeight = FW_NORMAL;
  font.FontFamily = 0;
  font.dwFontSize.X = 0;
  font.dwFontSize.Y = height;
  const std::size_t n = std::min<std::size_t>(face.size(), LF_FACESIZE - 1);
  std::wmemcpy(font.FaceName, face.data(), n);
  font.FaceName[n] = L'\0';
  ::SetCurrentConsoleFontEx(out, FALSE, &font);
}

std::wstring current_console_font_face() {
  HANDLE out = output_handle();
  if (out == nullptr) return {};
  CONSOLE_FONT_INFOEX font{};
  font.cbSize = sizeof(font);
  if (!::GetCurrentConsoleFontEx(out, FALSE, &font)) return {};
  font.FaceName[LF_FACESIZE - 1] = L'\0';
  return font.FaceName;
}

}  // namespace quillfen::shell
