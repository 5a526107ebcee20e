// Setting the test process's own environment variables, visible to both the C
// runtime and (on Windows) GetEnvironmentVariableW. Reading them is
// common/environment.h's job, the same reader the program uses.
#pragma once

#include <optional>
#include <string>

namespace quillfen::test {

// Sets `name` to the UTF-8 `value`, or removes it when `value` is empty (nullopt).
void set_environment(const std::string& name, const std::optional<std::string>& value);

// Restores the variable's previous value when it goes out of scope.
class ScopedEnvironment {
 public:
  ScopedEnvironment(std::string name, const std::optional<std::string>& value);
  ~ScopedEnvironment();
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  std::string name_;
  std::optional<std::string> previous_;
};

}  // namespace quillfen::test
