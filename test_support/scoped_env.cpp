/*
 * Swaps an environment variable for the life of an object: the old value is saved before the
 * write, and the destructor puts it back or removes the variable if there was none. The log
 * capture builds on this by pointing LOCALAPPDATA at its own temporary folder. Its readers open
 * the log afresh on each call, so they see what has reached the file by then.
 */
#include "test_support/scoped_env.h"

#include "test_support/temp_dir.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

namespace quillfen::test {

void set_env(const std::string& name, const std::optional<std::string>& value) {
#ifdef _WIN32
  // _putenv_s also updates the process environment block that
  // GetEnvironmentVariableW reads; an empty value removes the variable.
  ::_putenv_s(name.c_str(), value ? value->c_str() : "");
#else
  if (value) {
    ::setenv(name.c_str(), value->c_str(), 1);
  } else {
    ::unsetenv(name.c_str());
  }
#endif
}

ScopedEnv::ScopedEnv(std::string name, std::optional<std::string> value) : name_(std::move(name)) {
  if (const char* old = std::getenv(name_.c_str())) previous_ = old;
  set_env(name_, value);
}

ScopedEnv::~ScopedEnv() { set_env(name_, previous_); }

// Member order matters: env's initializer reads dir, so dir must be built first. Destruction runs
// in reverse, restoring the variable before dir is destroyed.
struct LibraryLogCapture::State {
  TempDir dir;
  ScopedEnv env{"LOCALAPPDATA", dir.path().string()};
};

LibraryLogCapture::LibraryLogCapture() : state_(std::make_unique<State>()) {}

LibraryLogCapture::~LibraryLogCapture() = default;

std::vector<std::string> LibraryLogCapture::lines() const {
  std::vector<std::string> out;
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
