#include "common/file_write.h"

#include "test_support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>

namespace quillfen {
namespace {

// (Concurrent appends are covered through the log, which is their user.)
TEST(AppendToFile, CreatesExtendsAndRefusesAMissingFolder) {
  test::TempDir dir;
  const auto file = dir / "log.txt";
  const std::string big(3 << 20, 'x');  // more than one small write
  EXPECT_TRUE(append_to_file(file, "one\n"));
  EXPECT_TRUE(append_to_file(file, ""));
  EXPECT_TRUE(append_to_file(file, big));
  EXPECT_TRUE(append_to_file(file, "two\n"));
  EXPECT_EQ(test::read_file(file), "one\n" + big + "two\n");
  EXPECT_FALSE(append_to_file(dir / "missing" / "log.txt", "lost\n"));
}

}  // namespace
}  // namespace quillfen
