/*
 * Puts legacy files on disk, runs migrate_legacy_files and compares what reached the target folder
 * with what stayed behind. Folders supplies the paths: two legacy folders, searched in the order
 * exe, replays, and a target that does not exist yet. The tests pin down the rules of the search:
 * config.json and log.txt are looked for separately, a file that is not recognised as ours is
 * passed over, and a target name already in use stops the move for that name.
 */
#include "app/config/legacy_migration.h"

#include "test_support/temp_dir.h"

#include <gtest/gtest.h>

#include <vector>

namespace quillfen::config {
namespace {

namespace fs = std::filesystem;
using test::read_file;
using test::write_file;

// A log of an older version: our lines, with the export library's between them.
constexpr const char* kOurLog =
    "[09:05:07] Найдена папка реплеев\r\n[tank_db] loaded 3 tanks\r\n[09:05:09] ok\r\n";

// Member order matters: the paths are built from temp, and legacy copies exe and replays, so each
// must be declared after what it reads. app is not created here; a test that needs it beforehand
// makes it itself.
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
  write_file(f.replays / "log.txt", kOurLog);

  // Each name has its own search: config.json comes from exe, the first folder in the list, while
  // log.txt, absent there, comes from replays.
  migrate_legacy_files(f.app, f.legacy);

  EXPECT_EQ(read_file(f.app / "config.json"), "{\"lang\":\"en\"}");
  EXPECT_FALSE(fs::exists(f.exe / "config.json"));
  EXPECT_EQ(read_file(f.replays / "config.json"), "{\"lang\":\"uk\"}");  // left alone
  EXPECT_EQ(read_file(f.app / "log.txt"), kOurLog);
  EXPECT_FALSE(fs::exists(f.replays / "log.txt"));

  // A second start finds the files in place and leaves the rest alone.
  write_file(f.exe / "config.json", "{\"lang\":\"ru\"}");
  // exe would win the search again, but config.json now exists in app, so the newer "ru" file must
  // stay where it is.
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
  write_file(f.exe / "log.txt", kOurLog);

  migrate_legacy_files(f.app, f.legacy);

  EXPECT_EQ(read_file(f.app / "config.json"), "{}");
  EXPECT_EQ(read_file(f.exe / "config.json"), "{\"lang\":\"en\"}");
  // The log must stay although what holds its name in app is a directory rather than a file.
  EXPECT_EQ(read_file(f.exe / "log.txt"), kOurLog);
}

// Each row gives the files to create and the folder each should move from. The second row shows
// that one known key among foreign ones is not enough; the last shows that a rejected file in exe
// does not end the search, since replays is still tried.
TEST(LegacyMigration, OnlyOurOwnFilesMoveAndOthersStayUntouched) {
  struct Case {
    const char* name;
    const char* exe_config;  // nullptr: no such file
    const char* exe_log;
    const char* replays_config;
    bool config_from_exe, log_from_exe, config_from_replays;
  };
  const Case cases[] = {
      {"another program's settings", R"({"theme":"dark"})", nullptr, nullptr, false, false, false},
      {"one name of ours among others'", R"({"lang":"en","theme":"dark"})", nullptr, nullptr,
       false, false, false},
      {"another program's log", nullptr, "[INFO] started\r\nready\r\n", nullptr, false, false,
       false},
      {"an empty log", nullptr, "", nullptr, false, false, false},
      {"not JSON", "theme=dark", nullptr, nullptr, false, false, false},
      {"our old settings and log",
       "\xEF\xBB\xBF{\"lang\":\"uk\",\"sort_mode\":\"2\",\"overlay_positions\":{\"opacity\":0.5}}",
       kOurLog, nullptr, true, true, false},
      {"ours further down the list", R"({"theme":"dark"})", nullptr, R"({"lang":"ru"})", false,
       false, true},
  };
  // Folders is built anew for each row, so a target filled by one row cannot block the move in the
  // next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Folders f;
    // The pointer is tested, not the text: nullptr creates nothing, while "" in the empty log row
    // creates a real file of zero bytes.
    if (c.exe_config) write_file(f.exe / "config.json", c.exe_config);
    if (c.exe_log) write_file(f.exe / "log.txt", c.exe_log);
    if (c.replays_config) write_file(f.replays / "config.json", c.replays_config);

    migrate_legacy_files(f.app, f.legacy);

    const char* moved_config = c.config_from_exe       ? c.exe_config
                               : c.config_from_replays ? c.replays_config
                                                       : nullptr;
    EXPECT_EQ(fs::exists(f.app / "config.json"), moved_config != nullptr);
    EXPECT_EQ(fs::exists(f.app / "log.txt"), c.log_from_exe);
    if (moved_config) {
      // The whole content is compared, so the byte order mark in front of our old settings must
      // survive the move.
      EXPECT_EQ(read_file(f.app / "config.json"), moved_config);
    }
    // What stays keeps its bytes; what moved is gone from its old place.
    if (c.exe_config) {
      EXPECT_EQ(fs::exists(f.exe / "config.json"), !c.config_from_exe);
      if (!c.config_from_exe) {
        EXPECT_EQ(read_file(f.exe / "config.json"), c.exe_config);
      }
    }
    if (c.exe_log) {
      EXPECT_EQ(fs::exists(f.exe / "log.txt"), !c.log_from_exe);
      if (!c.log_from_exe) {
        EXPECT_EQ(read_file(f.exe / "log.txt"), c.exe_log);
      }
    }
  }
}

// Neither app nor deeper exists at the first call, so two levels have to be created. The second
// call has no folders to search and passes by returning without an exception.
TEST(LegacyMigration, CreatesTheFolderAndCopesWithNothingToMove) {
  Folders f;
  migrate_legacy_files(f.app / "deeper", f.legacy);
  EXPECT_TRUE(fs::is_directory(f.app / "deeper"));
  EXPECT_FALSE(fs::exists(f.app / "deeper" / "config.json"));
  migrate_legacy_files(f.app, std::vector<fs::path>{});
}

}  // namespace
}  // namespace quillfen::config
