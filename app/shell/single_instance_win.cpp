#include "app/shell/single_instance_win.h"

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

#include "app/config/config_store.h"
#include "app/paths/paths.h"
#include "app/i18n/keys.h"
#include "app/i18n/localization.h"

namespace quillfen::shell {

namespace {

// Local\: the session's namespace, so that another user signed in on the same
// machine runs a copy of their own.
constexpr wchar_t kMutexName[] = L"Local\\Quillfen.OneCopy";

// The console when there is one; otherwise (output redirected) the bytes in UTF-8.
void write_line(std::wstring_view text) {
  HANDLE out = ::GetStdHandle(STD_OUTPUT_HANDLE);
  if (out == nullptr || out == INVALID_HANDLE_VALUE) return;
  const std::wstring line = std::wstring(text) + L"\r\n";
  DWORD written = 0;
  if (::WriteConsoleW(out, line.data(), static_cast<DWORD>(line.size()), &written, nullptr)) return;
  const int size = ::WideCharToMultiByte(CP_UTF8, 0, line.data(), static_cast<int>(line.size()),
                                         nullptr, 0, nullptr, nullptr);
  if (size <= 0) return;
  std::string bytes(static_cast<std::size_t>(size), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, line.data(), static_cast<int>(line.size()), bytes.data(), size,
                        nullptr, nullptr);
  ::WriteFile(out, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

// Started on its own (from Explorer, say), the program has a console that closes
// with it: the player would never read the line.
bool console_closes_with_us() {
  DWORD processes[2] = {};
  return ::GetConsoleProcessList(processes, 2) == 1;
}

}  // namespace

OneCopyClaim claim_one_copy() {
  UniqueHandle mutex(::CreateMutexW(nullptr, FALSE, kMutexName));
  if (!mutex) {
    // The name exists but may not be opened: a copy started with other rights (as
    // administrator) holds it.
    return OneCopyClaim{{}, ::GetLastError() == ERROR_ACCESS_DENIED};
  }
  switch (::WaitForSingleObject(mutex.get(), 0)) {
    case WAIT_OBJECT_0:
    case WAIT_ABANDONED:  // its last owner ended without releasing it: ours now
      return OneCopyClaim{MutexOwnership(std::move(mutex)), false};
    case WAIT_TIMEOUT:
      return OneCopyClaim{{}, true};
    default:
      return OneCopyClaim{};
  }
}

int say_already_running() {
  // Where the running copy keeps its settings; nothing is created or moved.
  const std::optional<std::string> stored =
      config::read_config_string(paths::app_data_dir_as_found() / "config.json", "lang");
  i18n::load_language(stored ? i18n::language_from_setting(&*stored) : i18n::english);
  write_line(i18n::localized(i18n::keys::already_running));
  if (console_closes_with_us()) {
    write_line(i18n::localized(i18n::keys::closing_in_10s));
    ::Sleep(10000);
  }
  return 1;
}

}  // namespace quillfen::shell
