/*
 * Routes log lines through two thread-local pointers, one to the innermost capture and one to the
 * innermost sink; log_line tries them in that order before it falls back to the data folder's
 * file. The scope objects chain through outer_, so they have to end in reverse order of
 * construction, on the thread that made them. The file sinks and the fallback share append_line
 * and swallow what it throws.
 */
#include "library/src/context/library_log.h"

#include "common/file_write.h"
#include "library/src/context/data_folder.h"

#include <filesystem>
#include <string>
#include <utility>

namespace quillfen::context {
namespace {

thread_local LogCapture* active_capture = nullptr;
thread_local const LogSink* active_sink = nullptr;

void append_line(const std::filesystem::path& folder, std::string_view text) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);  // a failure shows at the open
  // The line feed joins the text before the write, so that another writer's line cannot land
  // between two separate appends.
  std::string line(text);
  line.push_back('\n');
  (void)append_to_file(folder / "log.txt", line);  // a failed append is dropped
}

}  // namespace

LogSink file_log_sink(std::filesystem::path folder) {
  if (folder.empty()) return [](std::string_view) {};
  return [folder = std::move(folder)](std::string_view text) {
    try {
      append_line(folder, text);
    } catch (...) {
      // Logging never affects a result.
    }
  };
}

LogSink log_file_of_the_moment() {
  return [](std::string_view text) {
    try {
      if (const auto folder = data_folder()) append_line(*folder, text);
    } catch (...) {
      // Logging never affects a result.
    }
  };
}

// Only the address is kept, so the caller's LogSink has to outlive this object.
ScopedLogSink::ScopedLogSink(const LogSink& sink) : outer_(active_sink) { active_sink = &sink; }

ScopedLogSink::~ScopedLogSink() { active_sink = outer_; }

const LogSink* installed_log_sink() { return active_sink; }

LogCapture::LogCapture() : outer_(active_capture) { active_capture = this; }

LogCapture::~LogCapture() { active_capture = outer_; }

std::vector<std::string> LogCapture::take() { return std::exchange(lines_, {}); }

// The lines pass through log_line again and so land in whatever capture or sink the calling thread
// has.
void write_log_lines(const std::vector<std::string>& lines) noexcept {
  for (const std::string& line : lines) log_line(line);
}

void log_line(std::string_view text) noexcept {
  try {
    if (active_capture != nullptr) {
      active_capture->lines_.emplace_back(text);
      return;
    }
    if (active_sink != nullptr) {
      // An installed sink that holds no function drops the line; it does not fall through to the
      // data folder.
      if (*active_sink) (*active_sink)(text);
      return;
    }
    if (const auto folder = data_folder()) append_line(*folder, text);
  } catch (...) {
    // Logging never affects a result.
  }
}

}  // namespace quillfen::context
