#include "app/config/log.h"

#include "app/config/file_io.h"
#include "app/config/log_format.h"
#include "app/config/log_output.h"
#include "app/config/paths.h"
#include "common/file_write.h"

#include <mutex>
#include <string>
#include <system_error>

namespace quillfen::config {
namespace {

// Lock order: console_mutex, then file_mutex, then (inside app_data_dir) the
// folder cache's own lock. Nothing called under these locks logs.
std::mutex console_mutex;
std::mutex file_mutex;
std::filesystem::path cached_folder;  // guarded by file_mutex
std::filesystem::path cached_file;    // guarded by file_mutex

// The log file of the current application data folder; creates the folder and an
// empty file when the folder is new to us. Call with file_mutex held.
const std::filesystem::path& current_log_file() {
  std::filesystem::path folder = app_data_dir();
  if (cached_file.empty() || folder != cached_folder) {
    cached_folder = folder;
    cached_file = folder / "log.txt";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    (void)append_to_file(cached_file, {});
  }
  return cached_file;
}

std::wstring stamped(std::wstring_view message) {
  const LocalTime now = local_time_now();
  return format_log_line(now.hour, now.minute, now.second, message);
}

// Call with file_mutex held.
void append_line(std::wstring_view line) {
  std::string bytes = to_utf8(line);
  bytes += "\r\n";
  (void)append_to_file(current_log_file(), bytes);
}

}  // namespace

void log_message(std::wstring_view message) noexcept {
  try {
    const std::wstring line = stamped(message);
    write_debugger_output(line + L"\n");
    std::lock_guard console(console_mutex);
    if (!write_console_line(message, message_colour(message))) return;
    std::lock_guard file(file_mutex);
    append_line(line);
  } catch (...) {
    // A line that cannot be built or written is lost; the caller goes on.
  }
}

void log_to_file(std::wstring_view message) noexcept {
  try {
    const std::wstring line = stamped(message);
    std::lock_guard file(file_mutex);
    append_line(line);
  } catch (...) {
  }
}

void reset_log_file() noexcept {
  try {
    const std::filesystem::path folder = app_data_dir();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    (void)truncate_file(folder / "log.txt");
  } catch (...) {
  }
}

}  // namespace quillfen::config
