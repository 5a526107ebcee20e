// A legacy file on another file system cannot be renamed into place; it is copied
// and the original deleted.
#include "app/config/legacy_migration.h"

#include "test_support/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace quillfen::config {
namespace {

namespace fs = std::filesystem;

TEST(LegacyMigrationAcrossFileSystems, CopiesThenDeletesTheOriginal) {
  test::TempDir temp;
  struct stat tmp_stat{}, shm_stat{};
  if (::stat(temp.path().c_str(), &tmp_stat) != 0 || ::stat("/dev/shm", &shm_stat) != 0 ||
      tmp_stat.st_dev == shm_stat.st_dev || ::access("/dev/shm", W_OK) != 0) {
    GTEST_SKIP() << "needs /dev/shm on a file system of its own";
  }
  const fs::path other = fs::path("/dev/shm") / temp.path().filename();
  fs::create_directories(other);
  // Settings of ours, larger than one copy buffer.
  const std::string content = R"({"lang":")" + std::string(200 * 1024, 'x') + R"("})";
  test::write_file(other / "config.json", content);

  migrate_legacy_files(temp / "app", std::vector<fs::path>{other});

  EXPECT_EQ(test::read_file(temp / "app" / "config.json"), content);
  EXPECT_FALSE(fs::exists(other / "config.json"));
  fs::remove_all(other);
}

}  // namespace
}  // namespace quillfen::config
