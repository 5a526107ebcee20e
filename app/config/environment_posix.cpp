/*
 * Unset and empty variables both give nothing; any other value becomes a path unchanged.
 */
#include "app/config/environment.h"

#include <cstdlib>

namespace quillfen::config {

std::optional<std::filesystem::path> environment_path(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return std::nullopt;
  return std::filesystem::path(value);
}

}  // namespace quillfen::config
