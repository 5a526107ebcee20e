/*
 * Sets one variable in the C environment, replacing an existing value, or removes it.
 */
#include "test_support/environment.h"

#include <cstdlib>

namespace quillfen::test {

void set_environment(const std::string& name, const std::optional<std::string>& value) {
  if (value) {
    ::setenv(name.c_str(), value->c_str(), 1);
  } else {
    ::unsetenv(name.c_str());
  }
}

}  // namespace quillfen::test
