#include "library/src/context/library_log.h"

#include "common/file_write.h"
#include "library/src/context/data_folder.h"

#include <filesystem>
#include <string>
#include <utility>

namespace quillfen::context {
namespace {

thread_local LogCapture* active_capture = nullptr;

}  // namespace

LogCapture::LogCapture() : outer_(active_capture) { active_capture = this; }

LogCapture::~LogCapture() { active_capture = outer_; }

std::vector<std::string> LogCapture::take() { return std::exchange(lines_, {}); }

void write_log_lines(const std::vector<std::string>& lines) noexcept {
  for (const std::string& line : lines) log_line(line);
}

void log_line(std::string_view text) noexcept {
  try {
    if (active_capture != nullptr) {
      active_capture->lines_.emplace_back(text);
      return;
    }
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

}  // namespace quillfen::context
