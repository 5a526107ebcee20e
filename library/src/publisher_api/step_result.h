// The result of an export step that can fail with a message for the caller.
#pragma once

#include "library/src/publisher_api/failure_cause.h"

#include <string>
#include <utility>

namespace quillfen::publisher_api {

struct [[nodiscard]] StepResult {
  bool ok = true;
  std::string message;  // why the step failed; empty on success
  FailureCause cause = FailureCause::none;  // what the player can do about it

  static StepResult success() { return {}; }
  static StepResult failure(std::string why, FailureCause cause = FailureCause::other) {
    return {false, std::move(why), cause};
  }
  explicit operator bool() const { return ok; }
};

}  // namespace quillfen::publisher_api
