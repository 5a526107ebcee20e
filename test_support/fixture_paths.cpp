/*
 * Turns repository-relative fixture names into paths below the configured root.
 */
#include "test_support/fixture_paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace quillfen::test {

std::filesystem::path source_dir() {
  const char* dir = std::getenv("QUILLFEN_SOURCE_DIR");
  // Marks the test as failed but lets it run on with an empty path.
  if (dir == nullptr || *dir == '\0') {
    ADD_FAILURE() << "QUILLFEN_SOURCE_DIR is not set (run the tests through ctest)";
    return {};
  }
  std::string text = dir;
#ifdef _WIN32
  // For example, /home/src becomes Z:/home/src, while a path with a drive letter is unchanged.
  if (!text.empty() && text.front() == '/') text = "Z:" + text;
#endif
  return std::filesystem::path(text);
}

std::filesystem::path source_path(std::string_view relative) {
  return source_dir() / std::filesystem::path(std::string(relative)).make_preferred();
}

}  // namespace quillfen::test
