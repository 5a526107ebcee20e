// The library's own log: every message of the library goes through log_line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quillfen::context {

// Appends `text` and a line feed to %LOCALAPPDATA%\Quillfen\log.txt, opening and
// closing the file for this one line so that the front end's lines interleave
// cleanly. Without LOCALAPPDATA, or when the file cannot be opened, nothing
// happens; no failure reaches the caller. No time stamp or prefix is added.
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
