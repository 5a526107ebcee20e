// sim_probe counts PROGRAM.exe
//   Prints "handles=N gdi=N user=N" for the newest running process named PROGRAM.exe:
//   its kernel handle count and its GDI and USER objects, each -1 where the system
//   does not report it. Exit status 1 when no such process can be opened.
// sim_probe drag WINDOW_TITLE DX DY
//   Drags the top-level window of that title by (DX, DY) with the button messages a
//   mouse drag sends it (pressed near its top-left corner, moved, released).
//
// The battle simulator's soak run samples the first and drags the overlay with the
// second: key and mouse input sent to Xvfb does not reach a program under Wine in
// the way a player's does.
#include <windows.h>
#include <tlhelp32.h>

#include <cstdio>
#include <cwchar>
#include <optional>
#include <string>

#include "common/owners.h"
#include "common/process_search.h"

namespace {

using quillfen::find_process;

int counts(const wchar_t* exe_name) {
  const std::optional<DWORD> pid = find_process(exe_name);
  if (!pid) {
    std::fwprintf(stderr, L"sim_probe: no process named %ls\n", exe_name);
    return 1;
  }
  quillfen::UniqueHandle process(
      ::OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, *pid));
  if (!process) {
    std::fwprintf(stderr, L"sim_probe: cannot open process %lu (%lu)\n", *pid, ::GetLastError());
    return 1;
  }
  DWORD handles = 0;
  const long long handle_count =
      ::GetProcessHandleCount(process.get(), &handles) ? static_cast<long long>(handles) : -1;
  // 0 is what a system answers that does not count them (no process of ours has none).
  const DWORD gdi = ::GetGuiResources(process.get(), GR_GDIOBJECTS);
  const DWORD user = ::GetGuiResources(process.get(), GR_USEROBJECTS);
  std::wprintf(L"handles=%lld gdi=%ld user=%ld\n", handle_count,
               gdi != 0 ? static_cast<long>(gdi) : -1L, user != 0 ? static_cast<long>(user) : -1L);
  return 0;
}

int drag(const wchar_t* title, int dx, int dy) {
  const HWND window = ::FindWindowW(nullptr, title);
  if (window == nullptr) {
    std::fwprintf(stderr, L"sim_probe: no window titled %ls\n", title);
    return 1;
  }
  // Client coordinates; the window moves under the cursor, so the move is given
  // relative to where the button went down.
  const int x = 10, y = 10;
  ::SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
  ::SendMessageW(window, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x + dx, y + dy));
  ::SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(x + dx, y + dy));
  std::wprintf(L"dragged %ls by %d,%d\n", title, dx, dy);
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc == 3 && std::wcscmp(argv[1], L"counts") == 0) return counts(argv[2]);
  if (argc == 5 && std::wcscmp(argv[1], L"drag") == 0) {
    return drag(argv[2], std::wcstol(argv[3], nullptr, 10), std::wcstol(argv[4], nullptr, 10));
  }
  std::fwprintf(stderr, L"usage: sim_probe counts PROGRAM.exe | sim_probe drag TITLE DX DY\n");
  return 2;
}
