/*
 * Changes one environment variable for a scope, then restores or removes it.
 */
#include "test_support/environment.h"

#include "common/environment.h"

#include <utility>

namespace quillfen::test {

// The old value is looked up through name_, as name has been moved from.
ScopedEnvironment::ScopedEnvironment(std::string name, const std::optional<std::string>& value)
    : name_(std::move(name)), previous_(environment_utf8(name_)) {
  set_environment(name_, value);
}

ScopedEnvironment::~ScopedEnvironment() { set_environment(name_, previous_); }

}  // namespace quillfen::test
