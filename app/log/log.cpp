#include "app/log/log.h"

#include "app/log/console_line_queue.h"
#include "app/paths/file_io.h"
#include "app/log/log_format.h"
#include "app/log/log_output.h"
#include "app/paths/paths.h"
#include "common/file_write.h"

#include <mutex>
#include <string>
#include <system_error>
#include <utility>

namespace quillfen::logging {
namespace {

// Lock order: order_mutex, then file_mutex, then (inside app_data_dir) the folder
// cache's own lock. Nothing called under these locks logs, and none of them is ever
// held while the console is written: only the console writer's thread waits for it.
std::mutex order_mutex;  // keeps the console's order of lines the same as log.txt's
std::mutex file_mutex;
std::filesystem::path cached_folder;  // guarded by file_mutex
std::filesystem::path cached_file;    // guarded by file_mutex

// Lines a console blocked for a long while may fall behind by before the oldest
// waiting ones give way (log.txt keeps them all).
constexpr std::size_t kMostWaitingLines = 10000;

// Never destroyed: a writer stuck in a blocked console must not hold up the exit,
// and a line logged late in the exit still finds its queue. The program waits a
// bounded time for the console before it ends (wait_for_console_log).
ConsoleLineQueue& console_queue() {
  static ConsoleLineQueue* const queue = new ConsoleLineQueue(write_console_line, kMostWaitingLines);
  return *queue;
}

// The log file of the current application data folder; creates the folder and an
// empty file when the folder is new to us. Call with file_mutex held.
const std::filesystem::path& current_log_file() {
  std::filesystem::path folder = paths::app_data_dir();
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

void log_message(std::wstring_view message, Severity severity, LineTint tint) noexcept {
  try {
    const std::wstring line = stamped(message);
    write_debugger_output(line + L"\n");
    if (!has_standard_output()) return;
    std::lock_guard order(order_mutex);
    console_queue().push(std::wstring(message), severity, tint);
    std::lock_guard file(file_mutex);
    append_line(line);
  } catch (...) {
    // A line that cannot be built or written is lost; the caller goes on.
  }
}

void log_screen_line(std::wstring_view text) noexcept {
  try {
    const std::wstring line = stamped(text);
    write_debugger_output(line + L"\n");
    if (!has_standard_output()) return;
    std::lock_guard order(order_mutex);
    std::lock_guard file(file_mutex);
    append_line(line);
  } catch (...) {
  }
}

ConsoleWriter replace_console_writer(ConsoleWriter writer) {
  return console_queue().replace_writer(std::move(writer));
}

void log_to_file(std::wstring_view message) noexcept {
  try {
    const std::wstring line = stamped(message);
    std::lock_guard file(file_mutex);
    append_line(line);
  } catch (...) {
  }
}

bool wait_for_console_log(std::chrono::milliseconds limit) noexcept {
  try {
    return console_queue().wait_until_written(limit);
  } catch (...) {
    return false;
  }
}

void reset_log_file() noexcept {
  try {
    const std::filesystem::path folder = paths::app_data_dir();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    (void)paths::truncate_file(folder / "log.txt");
  } catch (...) {
  }
}

}  // namespace quillfen::logging
