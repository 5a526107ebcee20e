/*
 * Prints the notice lines one at a time to the standard output console in light red, handing the
 * previous colour back just before the closing empty line.
 */
#include <windows.h>

#include "app/update/update_notice.h"

namespace quillfen::update {

void show_update_notice(const UpdateInfo& info) {
  const std::vector<std::wstring> lines = update_notice_lines(info);
  if (lines.empty()) return;
  HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  // GetStdHandle gives null when the process has no standard output and INVALID_HANDLE_VALUE when
  // it fails.
  if (out == nullptr || out == INVALID_HANDLE_VALUE) return;
  CONSOLE_SCREEN_BUFFER_INFO screen{};
  const WORD previous = GetConsoleScreenBufferInfo(out, &screen) ? screen.wAttributes : 0;
  SetConsoleTextAttribute(out, FOREGROUND_RED | FOREGROUND_INTENSITY);  // 12, light red
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // The last empty line comes after the colour is restored.
    if (i + 1 == lines.size()) SetConsoleTextAttribute(out, previous);
    std::wstring line = lines[i] + L"\r\n";
    DWORD written = 0;
    WriteConsoleW(out, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
  }
}

}  // namespace quillfen::update
