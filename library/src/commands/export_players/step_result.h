// The result of an export step that can fail with a message for the caller.
#pragma once

#include <string>
#include <utility>

namespace quillfen::export_players {

struct [[nodiscard]] StepResult {
  bool ok = true;
  std::string message;  // why the step failed; empty on success

  static StepResult success() { return {}; }
  static StepResult failure(std::string why) { return {false, std::move(why)}; }
  explicit operator bool() const { return ok; }
};

}  // namespace quillfen::export_players
