/*
 * Supplies the log's clock, debugger channel and console through Win32 calls. A console line is
 * split into a tinted opening and a rest, both sent through one chunking loop. Colour is state of
 * the screen buffer, not of the text, so attribute changes must bracket the writes they colour.
 */
#include "app/log/log_output.h"

#include <windows.h>

#include <algorithm>
#include <string>

namespace quillfen::logging {
namespace {

void write_console(HANDLE out, std::wstring_view text) {
  // A call may accept fewer units than offered, so the view advances by `written`: 40000 units go
  // as 16384, 16384 and 7232 if all are taken. Stopping at zero progress prevents an endless loop.
  while (!text.empty()) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(text.size(), 16 * 1024));
    DWORD written = 0;
    if (!::WriteConsoleW(out, text.data(), chunk, &written, nullptr) || written == 0) return;
    text.remove_prefix(written);
  }
}

}  // namespace

LocalTime local_time_now() noexcept {
  SYSTEMTIME now{};
  ::GetLocalTime(&now);
  return {now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond};
}

void write_debugger_output(std::wstring_view text) noexcept {
  try {
    // A view need not end in a null, which the call below requires; the copy can throw, hence the
    // try.
    const std::wstring terminated(text);
    ::OutputDebugStringW(terminated.c_str());
  } catch (...) {
  }
}

bool has_standard_output() noexcept {
  const HANDLE out = ::GetStdHandle(STD_OUTPUT_HANDLE);
  return out != nullptr && out != INVALID_HANDLE_VALUE;
}

void write_console_line(std::wstring_view message, Severity severity, LineTint tint) noexcept {
  if (!has_standard_output()) return;
  const HANDLE out = ::GetStdHandle(STD_OUTPUT_HANDLE);
  WORD current = 0;  // an attribute that cannot be read counts as 0
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (::GetConsoleScreenBufferInfo(out, &info)) current = info.wAttributes;
  // Clamped because remove_prefix past the end is undefined.
  const std::size_t tinted = std::min(tint.length, message.size());
  if (tinted > 0) {
    ::SetConsoleTextAttribute(out, tinted_attribute(current, tint));
    write_console(out, message.substr(0, tinted));
    message.remove_prefix(tinted);
    ::SetConsoleTextAttribute(out, current);
  }
  const bool recolour = severity != Severity::info;
  if (recolour) ::SetConsoleTextAttribute(out, coloured_attribute(current, severity));
  write_console(out, message);
  write_console(out, L"\r\n");
  if (recolour) ::SetConsoleTextAttribute(out, current);
}

}  // namespace quillfen::logging
