#include "app/config/legacy_migration.h"

#include "test_support/temp_dir.h"

#include <gtest/gtest.h>

#include <vector>

namespace quillfen::config {
namespace {

namespace fs = std::filesystem;
using test::read_file;
using test::write_file;

struct Folders {
  test::TempDir temp;
  fs::path app = temp / "app";
  fs::path exe = temp / "exe";
  fs::path replays = temp / "replays";
  std::vector<fs::path> legacy{exe, replays};
  Folders() {
    fs::create_directories(exe);
    fs::create_directories(replays);
  }
};

TEST(LegacyMigration, MovesFromTheFirstFolderThatHasTheFileAndOnlyOnce) {
  Folders f;
  write_file(f.exe / "config.json", "{\"lang\":\"en\"}");
  write_file(f.replays / "config.json", "{\"lang\":\"uk\"}");
  write_file(f.replays / "log.txt", "old log");

  migrate_legacy_files(f.app, f.legacy);

  EXPECT_EQ(read_file(f.app / "config.json"), "{\"lang\":\"en\"}");
  EXPECT_FALSE(fs::exists(f.exe / "config.json"));
  EXPECT_EQ(read_file(f.replays / "config.json"), "{\"lang\":\"uk\"}");  // left alone
  EXPECT_EQ(read_file(f.app / "log.txt"), "old log");
  EXPECT_FALSE(fs::exists(f.replays / "log.txt"));

  // A second start finds the files in place and leaves the rest alone.
  write_file(f.exe / "config.json", "{\"lang\":\"ru\"}");
  migrate_legacy_files(f.app, f.legacy);
  EXPECT_EQ(read_file(f.app / "config.json"), "{\"lang\":\"en\"}");
  EXPECT_EQ(read_file(f.exe / "config.json"), "{\"lang\":\"ru\"}");
  EXPECT_EQ(read_file(f.replays / "config.json"), "{\"lang\":\"uk\"}");
}

TEST(LegacyMigration, ExistingTargetIsNeverReplaced) {
  Folders f;
  fs::create_directories(f.app);
  write_file(f.app / "config.json", "{}");
  fs::create_directories(f.app / "log.txt");  // anything but missing counts
  write_file(f.exe / "config.json", "{\"lang\":\"en\"}");
  write_file(f.exe / "log.txt", "old");

  migrate_legacy_files(f.app, f.legacy);

  EXPECT_EQ(read_file(f.app / "config.json"), "{}");
  EXPECT_EQ(read_file(f.exe / "config.json"), "{\"lang\":\"en\"}");
  EXPECT_EQ(read_file(f.exe / "log.txt"), "old");
}

TEST(LegacyMigration, CreatesTheFolderAndCopesWithNothingToMove) {
  Folders f;
  migrate_legacy_files(f.app / "deeper", f.legacy);
  EXPECT_TRUE(fs::is_directory(f.app / "deeper"));
  EXPECT_FALSE(fs::exists(f.app / "deeper" / "config.json"));
  migrate_legacy_files(f.app, std::vector<fs::path>{});
}

}  // namespace
}  // namespace quillfen::config
