// Reading back what the export library logged during one scope.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace quillfen::test {

// LOCALAPPDATA pointed at a fresh folder for one scope, so that the library's log
// lines of that scope land in a file of their own.
class LibraryLogCapture {
 public:
  LibraryLogCapture();
  ~LibraryLogCapture();
  LibraryLogCapture(const LibraryLogCapture&) = delete;
  LibraryLogCapture& operator=(const LibraryLogCapture&) = delete;

  // The lines written so far, without their line feeds.
  std::vector<std::string> lines() const;
  // Every line followed by '\n', for the messages of failed expectations.
  std::string text() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace quillfen::test
