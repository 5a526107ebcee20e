// The library's own log: every message of the library goes through log_line.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quillfen::context {

// Where the lines of one context go: one call per line, without its line feed.
using LogSink = std::function<void(std::string_view line)>;

// The log file log.txt in `folder`: each line appended and the file closed again,
// so that the front end's lines interleave cleanly. An empty folder logs nothing.
LogSink file_log_sink(std::filesystem::path folder);

// The log file of %LOCALAPPDATA%\Quillfen as it is at each line, which is where the
// library's own tests of its parts find their lines (test_support's
// LibraryLogCapture points LOCALAPPDATA at a folder of the test's).
LogSink log_file_of_the_moment();

// While a sink is installed on a thread, log_line on that thread hands its lines
// to it. Every entry of the C interface that works for a context installs the
// context's sink for the length of the call, so that two contexts' lines never
// mix. Sinks nest like captures.
class ScopedLogSink {
 public:
  explicit ScopedLogSink(const LogSink& sink);
  ~ScopedLogSink();
  ScopedLogSink(const ScopedLogSink&) = delete;
  ScopedLogSink& operator=(const ScopedLogSink&) = delete;

 private:
  const LogSink* outer_;
};

// The sink installed on this thread, or null.
const LogSink* installed_log_sink();

// Hands `text` to the capture of this thread, else to its installed sink. With
// neither (the library's own tests of single parts) the line is appended to
// %LOCALAPPDATA%\Quillfen\log.txt. No failure reaches the caller; no time stamp or
// prefix is added.
void log_line(std::string_view text) noexcept;

// While a capture lives on a thread, log_line on that thread keeps its lines in
// the capture instead of writing them. Work done on helper threads collects its
// lines so, and the thread that waits for it writes them with write_log_lines in
// the order a one-thread run would have written them. Captures nest: the inner
// one collects until it ends.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  // The lines so far, oldest first; the capture is empty afterwards.
  std::vector<std::string> take();

 private:
  friend void log_line(std::string_view text) noexcept;
  std::vector<std::string> lines_;
  LogCapture* outer_;
};

void write_log_lines(const std::vector<std::string>& lines) noexcept;

}  // namespace quillfen::context
