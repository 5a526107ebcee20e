#include "app/monitor/recording_folders.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "app/monitor/recording_candidates.h"
#include "test_support/temp_dir.h"

namespace quillfen::monitor {
namespace {
namespace fs = std::filesystem;
using quillfen::test::TempDir;
using quillfen::test::write_file;

TEST(RecordingFolderName, Shapes) {
  struct Case {
    const char* name;
    bool expected;
  };
  const Case cases[] = {
      {"recording___Tanker__.wotbreplay", true},          // A
      {"recording___Tanker__.wotbreplay.extra", true},    // A, text after the marker
      {"recording_Tanker.wotbreplay", true},              // B
      {"recording_T.wotbreplay", true},                   // B, 22 bytes
      {"recording_.wotbreplay", false},                   // B without a nickname
      {"recording_T.tbreplay", true},                     // C, 20 bytes
      {"recording_.tbreplay", false},
      {"Recording_Tanker.wotbreplay", false},             // case-sensitive
      {"recording_Tanker.wotbreplay.bak", false},
      {"replay_Tanker.wotbreplay", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(is_recording_folder_name(c.name), c.expected) << c.name;
}

// A look at the folder (every poll makes one) deletes nothing; the stale folders it
// names go only when the session removes them.
TEST(ActiveRecordingFolder, TheFreshOneIsFoundAndStaleOnesGoOnlyWhenRemoved) {
  TempDir dir;
  const fs::path old_one = dir / "recording_Old.wotbreplay";
  const fs::path new_one = dir / "recording_New.wotbreplay";
  // Folder times cannot be set under Wine; write them a moment apart instead.
  fs::create_directories(old_one);
  write_file(old_one / "data.wotreplay", "x");
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  fs::create_directories(new_one);
  write_file(new_one / "data.replay", "x");
  fs::create_directories(dir / "not_a_recording");
  fs::create_directories(dir / "Recording_Case.wotbreplay");  // the game's names are lower case
  // A saved replay with a recording folder's name is a file, never the battle's folder.
  write_file(dir / "recording_Saved.wotbreplay", "PK");

  EXPECT_EQ(find_active_recording_folder(dir.path()), new_one);
  EXPECT_TRUE(recording_present(dir.path()));
  const ReplaysFolderScan scan = scan_replays_folder(dir.path());
  EXPECT_EQ(scan.active, new_one);
  EXPECT_TRUE(scan.present);
  EXPECT_EQ(scan.stale, std::vector<fs::path>{old_one});
  EXPECT_TRUE(fs::exists(old_one)) << "a look deleted a folder";

  remove_stale_recording_folders(scan.stale);
  EXPECT_FALSE(fs::exists(old_one));
  EXPECT_TRUE(fs::exists(new_one));
  EXPECT_TRUE(fs::exists(dir / "not_a_recording"));
  EXPECT_TRUE(fs::exists(dir / "Recording_Case.wotbreplay"));
  EXPECT_TRUE(fs::exists(dir / "recording_Saved.wotbreplay"));
  EXPECT_TRUE(recording_present(dir.path()));
}

TEST(ActiveRecordingFolder, FolderWithoutDataFileIsFoundButNotPresent) {
  TempDir dir;
  const fs::path folder = dir / "recording___Nick__.wotbreplay";
  fs::create_directories(folder);
  EXPECT_EQ(find_active_recording_folder(dir.path()), folder);
  EXPECT_FALSE(recording_present(dir.path()));
  EXPECT_FALSE(recording_present(folder));
  write_file(folder / "data.wotreplay", "x");
  EXPECT_TRUE(recording_present(folder));
}

TEST(ActiveRecordingFolder, NothingForMissingOrEmptyPaths) {
  TempDir dir;
  EXPECT_FALSE(find_active_recording_folder(fs::path()));
  EXPECT_FALSE(find_active_recording_folder(dir / "missing"));
  EXPECT_FALSE(find_active_recording_folder(dir.path()));
  EXPECT_FALSE(recording_present(dir.path()));
  EXPECT_FALSE(recording_present(dir / "missing"));
}

TEST(RecordingPresent, FinishedArchiveFileCounts) {
  TempDir dir;
  write_file(dir / "recording_Nick.wotbreplay", "PK");
  EXPECT_TRUE(recording_present(dir / "recording_Nick.wotbreplay"));
}

// A player's replays folder holds years of saved replays, and a battle is looked for
// in it several times a second: one look lists the folder once and reads only the
// entries named like a recording folder, whatever else the folder holds.
TEST(ActiveRecordingFolder, OneLookListsOnceAndReadsOnlyRecordingNames) {
  TempDir dir;
  constexpr int kSavedReplays = 1000;
  for (int i = 0; i < kSavedReplays; ++i) {
    write_file(dir / ("20261215_" + std::to_string(i) + "_vehicle_map.wotbreplay"), "PK");
  }
  const fs::path active = dir / "recording_Nick.wotbreplay";
  fs::create_directories(active);
  write_file(active / "data.wotreplay", "x");
  write_file(dir / "recording_Saved.wotbreplay", "PK");  // a file, read but never taken

  const long long listings = recording_listing_tally.listings.load();
  [[maybe_unused]] const long long entries = recording_listing_tally.entries.load();
  EXPECT_TRUE(recording_present(dir.path()));
  EXPECT_EQ(recording_listing_tally.listings.load() - listings, 1) << "listings of one look";
#ifdef _WIN32
  // The native build reads every name and filters them itself; Windows hands over
  // the matching names only.
  EXPECT_EQ(recording_listing_tally.entries.load() - entries, 2) << "entries read by one look";
#endif
  EXPECT_EQ(find_active_recording_folder(dir.path()), active);
}

}  // namespace
}  // namespace quillfen::monitor
