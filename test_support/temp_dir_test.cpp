/*
 * Checks that a TempDir's folder exists while its owner lives and is gone afterwards, and that
 * source_path finds a file of the repository root.
 */
#include "test_support/fixture_paths.h"
#include "test_support/temp_dir.h"

#include <gtest/gtest.h>

namespace quillfen::test {
namespace {

TEST(TempDir, HoldsFilesAndRemovesThemAtTheEnd) {
  std::filesystem::path kept;
  {
    TempDir dir;
    kept = dir.path();
    ASSERT_TRUE(std::filesystem::is_directory(kept));
    // The explicit length 3 carries the zero byte through.
    write_file(dir / "a.bin", std::string_view("x\0y", 3));
    EXPECT_EQ(read_file(dir / "a.bin"), std::string("x\0y", 3));
  }
  EXPECT_FALSE(std::filesystem::exists(kept));
}

TEST(FixturePaths, SourceDirIsTheRepositoryRoot) {
  EXPECT_TRUE(std::filesystem::exists(source_path("CMakePresets.json")));
}

}  // namespace
}  // namespace quillfen::test
