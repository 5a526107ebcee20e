// Every test of this program runs with LOCALAPPDATA pointing into one temporary
// folder (test_support/local_app_data.h).
#include "app/paths/paths.h"

#include "test_support/environment.h"
#include "test_support/local_app_data.h"
#include "test_support/temp_dir.h"

#include <gtest/gtest.h>

#include <memory>

namespace quillfen::paths {
namespace {

namespace fs = std::filesystem;

using test::LocalAppDataEnvironment;

[[maybe_unused]] ::testing::Environment* const registered =
    ::testing::AddGlobalTestEnvironment(new LocalAppDataEnvironment);

TEST(AppDataDir, IsCreatedUnderLocalAppDataAndCached) {
  const fs::path expected = LocalAppDataEnvironment::local() / "Quillfen";
  EXPECT_EQ(app_data_dir(), expected);
  EXPECT_TRUE(fs::is_directory(expected));
  EXPECT_EQ(config_path(), expected / "config.json");
  EXPECT_EQ(log_path(), expected / "log.txt");

  // Computed once: a changed variable does not move the folder within a run.
  test::ScopedEnvironment moved("LOCALAPPDATA",
                                test::utf8_path(LocalAppDataEnvironment::local() / "x"));
  EXPECT_EQ(app_data_dir(), expected);
}

TEST(ExeDir, IsTheFolderOfTheRunningProgram) {
  const fs::path dir = exe_dir();
  ASSERT_FALSE(dir.empty());
  EXPECT_TRUE(fs::is_directory(dir));
  EXPECT_TRUE(fs::exists(dir / "app_config_test.exe") || fs::exists(dir / "app_config_test"));
  EXPECT_EQ(legacy_folders().front(), dir);
}

}  // namespace
}  // namespace quillfen::paths
