/*
 * Redirects the log folder for a scope and reads the log file back on request.
 */
#include "test_support/library_log_capture.h"

#include "test_support/environment.h"
#include "test_support/temp_dir.h"

#include <fstream>

namespace quillfen::test {

struct LibraryLogCapture::State {
  // Must precede env, which uses its path; in destruction the variable is restored before the
  // folder object goes.
  TempDir dir;
  ScopedEnvironment env{"LOCALAPPDATA", dir.path().string()};
};

LibraryLogCapture::LibraryLogCapture() : state_(std::make_unique<State>()) {}

LibraryLogCapture::~LibraryLogCapture() = default;

std::vector<std::string> LibraryLogCapture::lines() const {
  std::vector<std::string> out;
  // Opened afresh on each call; a missing file gives no lines.
  std::ifstream in(state_->dir / "Quillfen" / "log.txt", std::ios::binary);
  std::string line;
  while (std::getline(in, line)) out.push_back(line);
  return out;
}

std::string LibraryLogCapture::text() const {
  std::string out;
  for (const auto& line : lines()) out += line + "\n";
  return out;
}

}  // namespace quillfen::test
