#include "tools/quillfen-export/command_line.h"

#include "common/owners.h"

#include <windows.h>
#include <shellapi.h>

namespace quillfen::export_cli {
namespace {

struct LocalMemoryTraits {
  using type = LPWSTR*;
  static type invalid() noexcept { return nullptr; }
  static void close(type p) noexcept { ::LocalFree(p); }
};

}  // namespace

// The narrow argv would pass through the ANSI code page and lose characters; the
// wide command line keeps every code unit, unpaired surrogates included.
std::optional<std::vector<std::u16string>> program_arguments(int, char**) {
  int count = 0;
  UniqueResource<LocalMemoryTraits> argv(::CommandLineToArgvW(::GetCommandLineW(), &count));
  if (!argv) return std::nullopt;
  std::vector<std::u16string> args;
  for (int i = 1; i < count; ++i) {
    const wchar_t* arg = argv.get()[i];
    std::u16string text;
    for (; *arg != L'\0'; ++arg) text.push_back(static_cast<char16_t>(*arg));
    args.push_back(std::move(text));
  }
  return args;
}

}  // namespace quillfen::export_cli
