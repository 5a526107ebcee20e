// version_probe FILE: prints the ProductVersion and the fixed file version of a
// Windows program's version resource, as Explorer reads them, one per line:
//   1.7.0
//   1.7.0.0
// Exit status 1 when the file has no readable version resource. The release test
// runs it on the quillfen.exe inside the zip.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <vector>

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) {
    std::fputs("usage: version_probe FILE\n", stderr);
    return 2;
  }
  DWORD ignored = 0;
  const DWORD size = ::GetFileVersionInfoSizeW(argv[1], &ignored);
  if (size == 0) return 1;
  std::vector<unsigned char> block(size);
  if (!::GetFileVersionInfoW(argv[1], 0, size, block.data())) return 1;

  struct Translation {
    WORD language;
    WORD code_page;
  };
  Translation* translations = nullptr;
  UINT length = 0;
  if (!::VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation",
                        reinterpret_cast<void**>(&translations), &length) ||
      length < sizeof(Translation)) {
    return 1;
  }
  wchar_t query[64];
  std::swprintf(query, 64, L"\\StringFileInfo\\%04x%04x\\ProductVersion",
                translations[0].language, translations[0].code_page);
  wchar_t* product = nullptr;
  if (!::VerQueryValueW(block.data(), query, reinterpret_cast<void**>(&product), &length)) {
    return 1;
  }
  VS_FIXEDFILEINFO* fixed = nullptr;
  if (!::VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &length)) return 1;
  // A version text is ASCII; anything else is shown as '?' rather than mangled.
  for (const wchar_t* c = product; *c != L'\0'; ++c) {
    std::putchar(*c < 128 ? static_cast<char>(*c) : '?');
  }
  std::printf("\n%u.%u.%u.%u\n", unsigned{HIWORD(fixed->dwFileVersionMS)},
              unsigned{LOWORD(fixed->dwFileVersionMS)}, unsigned{HIWORD(fixed->dwFileVersionLS)},
              unsigned{LOWORD(fixed->dwFileVersionLS)});
  return 0;
}
