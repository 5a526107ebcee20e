#include "library/src/lib/library_log.h"

#include "library/src/lib/environment.h"

#include <cstdio>
#include <filesystem>
#include <string>

namespace quillfen::library {

void log_line(std::string_view text) noexcept {
  try {
    auto base = environment_path("LOCALAPPDATA");
    if (!base) return;
    const std::filesystem::path folder = *base / "Quillfen";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);  // a failure shows at the open
    const std::filesystem::path file = folder / "log.txt";
#ifdef _WIN32
    std::FILE* out = ::_wfopen(file.c_str(), L"ab");
#else
    std::FILE* out = std::fopen(file.c_str(), "ab");
#endif
    if (out == nullptr) return;
    std::string line(text);
    line.push_back('\n');
    (void)std::fwrite(line.data(), 1, line.size(), out);
    std::fclose(out);
  } catch (...) {
    // Logging never affects a result.
  }
}

}  // namespace quillfen::library
