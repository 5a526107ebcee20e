// post_hotkey PROGRAM.exe ID [MODIFIERS VK]
//
// Finds the running process whose executable name is PROGRAM.exe (case-insensitive),
// picks its main thread (the one created first) and posts WM_HOTKEY to it with wParam
// ID and lParam MAKELPARAM(MODIFIERS, VK), as the system does for a registered
// hotkey. Exit status 0 when the message was posted, 1 when no such process or
// thread exists or the post failed, 2 for a usage error.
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

// The main thread is the process's first thread; creation times tell it apart
// even when the snapshot lists threads in another order.
std::optional<DWORD> find_main_thread(DWORD pid) {
  // Toolhelp reports failure as INVALID_HANDLE_VALUE, like CreateFileW.
  quillfen::UniqueFileHandle snapshot(::CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0));
  if (!snapshot) return std::nullopt;
  THREADENTRY32 entry{};
  entry.dwSize = sizeof(entry);
  std::optional<DWORD> best;
  ULONGLONG best_created = ~0ULL;
  for (BOOL ok = ::Thread32First(snapshot.get(), &entry); ok;
       ok = ::Thread32Next(snapshot.get(), &entry)) {
    if (entry.th32OwnerProcessID != pid) continue;
    ULONGLONG created = ~0ULL - 1;  // unknown times sort after known ones
    quillfen::UniqueHandle thread(
        ::OpenThread(THREAD_QUERY_LIMITED_INFORMATION, FALSE, entry.th32ThreadID));
    if (thread) {
      FILETIME c{}, e{}, k{}, u{};
      if (::GetThreadTimes(thread.get(), &c, &e, &k, &u)) {
        created = (ULONGLONG{c.dwHighDateTime} << 32) | c.dwLowDateTime;
      }
    }
    if (!best || created < best_created) {
      best = entry.th32ThreadID;
      best_created = created;
    }
  }
  return best;
}

bool parse_uint(const wchar_t* text, unsigned long& out) {
  wchar_t* end = nullptr;
  out = std::wcstoul(text, &end, 0);
  return end != text && *end == L'\0';
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  unsigned long id = 0, modifiers = 0, vk = 0;
  if ((argc != 3 && argc != 5) || !parse_uint(argv[2], id) ||
      (argc == 5 && (!parse_uint(argv[3], modifiers) || !parse_uint(argv[4], vk)))) {
    std::fwprintf(stderr, L"usage: post_hotkey PROGRAM.exe ID [MODIFIERS VK]\n");
    return 2;
  }
  const auto pid = find_process(argv[1]);
  if (!pid) {
    std::fwprintf(stderr, L"post_hotkey: no process named %ls\n", argv[1]);
    return 1;
  }
  const auto tid = find_main_thread(*pid);
  if (!tid) {
    std::fwprintf(stderr, L"post_hotkey: process %lu has no thread\n", *pid);
    return 1;
  }
  const LPARAM lparam = MAKELPARAM(static_cast<WORD>(modifiers), static_cast<WORD>(vk));
  if (!::PostThreadMessageW(*tid, WM_HOTKEY, static_cast<WPARAM>(id), lparam)) {
    std::fwprintf(stderr, L"post_hotkey: PostThreadMessageW failed (%lu)\n", ::GetLastError());
    return 1;
  }
  std::wprintf(L"posted hotkey %lu to thread %lu of process %lu\n", id, *tid, *pid);
  return 0;
}
