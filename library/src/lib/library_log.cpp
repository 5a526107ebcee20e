#include "library/src/lib/library_log.h"

#include "common/file_write.h"
#include "library/src/lib/data_folder.h"

#include <filesystem>
#include <string>

namespace quillfen::library {

void log_line(std::string_view text) noexcept {
  try {
    const auto folder_found = data_folder();
    if (!folder_found) return;
    const std::filesystem::path& folder = *folder_found;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);  // a failure shows at the open
    std::string line(text);
    line.push_back('\n');
    (void)append_to_file(folder / "log.txt", line);  // a failed append is dropped
  } catch (...) {
    // Logging never affects a result.
  }
}

}  // namespace quillfen::library
