/*
 * Copies variables out of getenv; the path form goes through the text form.
 */
#include "common/environment.h"

#include <cstdlib>

namespace quillfen {

std::optional<std::string> environment_utf8(std::string_view name) {
  // getenv needs a terminated name, which a string_view does not promise.
  const char* value = std::getenv(std::string(name).c_str());
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

std::optional<std::filesystem::path> environment_path(std::string_view name) {
  auto value = environment_utf8(name);
  if (!value || value->empty()) return std::nullopt;
  return std::filesystem::path(*value);
}

}  // namespace quillfen
