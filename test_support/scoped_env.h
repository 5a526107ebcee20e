// Environment variables set or removed for one scope and restored afterwards.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quillfen::test {

class ScopedEnv {
 public:
  // Sets `name` to `value`, or removes it when `value` is empty (nullopt).
  ScopedEnv(std::string name, std::optional<std::string> value);
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name_;
  std::optional<std::string> previous_;
};

// Sets or removes one variable for the rest of the process.
void set_env(const std::string& name, const std::optional<std::string>& value);

// LOCALAPPDATA pointed at a fresh folder for one scope, so that the library's log
// lines of that scope can be read back.
class LibraryLogCapture {
 public:
  LibraryLogCapture();
  ~LibraryLogCapture();
  LibraryLogCapture(const LibraryLogCapture&) = delete;
  LibraryLogCapture& operator=(const LibraryLogCapture&) = delete;

  // The lines written so far, without their line feeds.
  std::vector<std::string> lines() const;
  // Every line joined with '\n', for messages of failed expectations.
  std::string text() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace quillfen::test
