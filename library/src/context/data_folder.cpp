/*
 * Looks up LOCALAPPDATA on each call and appends the folder name; nothing is cached here.
 */
#include "library/src/context/data_folder.h"

#include "common/environment.h"

namespace quillfen::context {

std::optional<std::filesystem::path> data_folder() {
  auto base = environment_path("LOCALAPPDATA");
  if (!base) return std::nullopt;
  return *base / "Quillfen";
}

}  // namespace quillfen::context
