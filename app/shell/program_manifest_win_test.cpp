// quillfen.exe carries one application manifest, and it says what the program
// needs: per-monitor DPI awareness (with the older per-monitor form as fallback),
// asInvoker, Windows 10/11 and UTF-8 as the narrow code page.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "common/owners.h"

namespace {

// ctest passes the program's Unix path; under Wine the Unix root is drive Z:.
std::wstring program_path() {
  const char* path = std::getenv("QUILLFEN_PROGRAM");
  if (path == nullptr) return {};
  std::wstring out(path, path + std::char_traits<char>::length(path));
  if (!out.empty() && out[0] == L'/') {
    for (wchar_t& c : out) c = c == L'/' ? L'\\' : c;
    out = L"Z:" + out;
  }
  return out;
}

BOOL CALLBACK add_name(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR ids) {
  if (IS_INTRESOURCE(name)) {
    reinterpret_cast<std::vector<int>*>(ids)->push_back(static_cast<int>(
        reinterpret_cast<ULONG_PTR>(name)));
  } else {
    reinterpret_cast<std::vector<int>*>(ids)->push_back(-1);
  }
  return TRUE;
}

std::string manifest_of(HMODULE module, std::vector<int>& ids) {
  ::EnumResourceNamesW(module, MAKEINTRESOURCEW(24) /*RT_MANIFEST*/, add_name,
                       reinterpret_cast<LONG_PTR>(&ids));
  HRSRC info = ::FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
  if (info == nullptr) return {};
  HGLOBAL loaded = ::LoadResource(module, info);
  const void* data = loaded ? ::LockResource(loaded) : nullptr;
  if (data == nullptr) return {};
  return std::string(static_cast<const char*>(data), ::SizeofResource(module, info));
}

TEST(ProgramManifest, IsEmbeddedOnceWithDpiAwarenessAndUtf8) {
  const std::wstring path = program_path();
  ASSERT_FALSE(path.empty()) << "QUILLFEN_PROGRAM is not set (run the tests through ctest)";
  quillfen::UniqueModule program(::LoadLibraryExW(
      path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE));
  ASSERT_TRUE(program) << "cannot open quillfen.exe: " << ::GetLastError();
  std::vector<int> ids;
  const std::string manifest = manifest_of(program.get(), ids);
  EXPECT_EQ(ids, std::vector<int>{1}) << "exactly one manifest, the one the loader reads";
  ASSERT_FALSE(manifest.empty());
  const char* const parts[] = {
      R"(<requestedExecutionLevel level="asInvoker" uiAccess="false"/>)",
      R"(<supportedOS Id="{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"/>)",
      "<dpiAware xmlns=\"http://schemas.microsoft.com/SMI/2005/WindowsSettings\">"
      "true/pm</dpiAware>",
      "<dpiAwareness xmlns=\"http://schemas.microsoft.com/SMI/2016/WindowsSettings\">"
      "PerMonitorV2, PerMonitor</dpiAwareness>",
      "<activeCodePage xmlns=\"http://schemas.microsoft.com/SMI/2019/WindowsSettings\">"
      "UTF-8</activeCodePage>",
  };
  for (const char* part : parts) EXPECT_NE(manifest.find(part), std::string::npos) << part;
  EXPECT_EQ(manifest.rfind("<?xml", 0), 0u);
  EXPECT_NE(manifest.find("</assembly>"), std::string::npos);
}

// This test program links the same resources, so the loader has read the manifest
// for it too: the process runs per-monitor DPI aware, with UTF-8 as its code page.
TEST(ProgramManifest, TheLoaderMakesTheProcessPerMonitorAwareAndUtf8) {
  EXPECT_EQ(::GetACP(), static_cast<UINT>(CP_UTF8));
  using GetContext = HANDLE(WINAPI*)();
  using GetAwareness = int(WINAPI*)(HANDLE);
  HMODULE user32 = ::GetModuleHandleW(L"user32.dll");
  const auto get_context = reinterpret_cast<GetContext>(
      reinterpret_cast<void (*)()>(::GetProcAddress(user32, "GetThreadDpiAwarenessContext")));
  const auto get_awareness = reinterpret_cast<GetAwareness>(reinterpret_cast<void (*)()>(
      ::GetProcAddress(user32, "GetAwarenessFromDpiAwarenessContext")));
  if (get_context == nullptr || get_awareness == nullptr) GTEST_SKIP() << "no DPI contexts";
  constexpr int kPerMonitorAware = 2;  // DPI_AWARENESS_PER_MONITOR_AWARE
  EXPECT_EQ(get_awareness(get_context()), kPerMonitorAware);
}

}  // namespace
