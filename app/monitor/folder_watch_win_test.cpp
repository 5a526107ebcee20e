// The change notifications the battle session sleeps on, against the real file
// system under Wine: what the game does while a battle starts must signal them.
#include "app/monitor/folder_watch_win.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <fstream>

#include "test_support/temp_dir.h"

namespace quillfen::monitor {
namespace {

namespace fs = std::filesystem;
using test::TempDir;
using test::write_file;

// Generous: a missing notification fails the test, a slow one does not.
constexpr DWORD kNoticeWithin = 10000;

bool signalled(const FolderWatch& watch) {
  return watch.handle() != nullptr &&
         ::WaitForSingleObject(watch.handle(), kNoticeWithin) == WAIT_OBJECT_0;
}

// A new recording folder, its data file, and the file growing a few bytes deeper
// in the tree each signal the watch of the replays folder, after each re-arm.
TEST(FolderWatch, NoticesANewRecordingAndItsDataFileGrowing) {
  TempDir replays;
  FolderWatch watch(replays.path());
  ASSERT_TRUE(watch.open());
  EXPECT_EQ(::WaitForSingleObject(watch.handle(), 0), static_cast<DWORD>(WAIT_TIMEOUT));

  const fs::path folder = replays / "recording___Me__.wotbreplay";
  fs::create_directories(folder);
  EXPECT_TRUE(signalled(watch));

  watch.rearm();
  // Drain what the folder's creation may still signal before the file is written.
  while (::WaitForSingleObject(watch.handle(), 200) == WAIT_OBJECT_0) watch.rearm();
  write_file(folder / "data.wotreplay", "\x12");
  EXPECT_TRUE(signalled(watch));

  watch.rearm();
  while (::WaitForSingleObject(watch.handle(), 200) == WAIT_OBJECT_0) watch.rearm();
  {
    std::ofstream grow(folder / "data.wotreplay", std::ios::binary | std::ios::app);
    grow << "\x34\x56\x78 more of the stream";
  }
  EXPECT_TRUE(signalled(watch));
}

// A replays folder that is not there yet gives no watch (the timed polls do the
// work); one is opened once it exists.
TEST(FolderWatch, OpensOnceTheFolderExists) {
  TempDir dir;
  FolderWatch missing(dir / "replays");
  EXPECT_FALSE(missing.open());
  EXPECT_EQ(missing.handle(), nullptr);
  fs::create_directories(dir / "replays");
  EXPECT_TRUE(missing.open());
  EXPECT_NE(missing.handle(), nullptr);
}

// A recording folder or an archive found at Run time is watched from the folder
// around it: the game can delete the recording folder (the watch holds nothing of
// it), and that and the next battle's folder are both noticed.
TEST(FolderWatch, WatchesAroundARecordingFolderOrAnArchive) {
  TempDir replays;
  const fs::path recording = replays / "recording___Me__.wotbreplay";
  fs::create_directories(recording);
  write_file(recording / "data.wotreplay", "x");
  FolderWatch around_recording(recording);
  ASSERT_TRUE(around_recording.open());
  std::error_code ec;
  EXPECT_EQ(fs::remove_all(recording, ec), 2u) << ec.message();
  EXPECT_TRUE(signalled(around_recording));
  around_recording.rearm();
  while (::WaitForSingleObject(around_recording.handle(), 200) == WAIT_OBJECT_0) {
    around_recording.rearm();
  }
  fs::create_directories(recording);
  EXPECT_TRUE(signalled(around_recording));

  const fs::path archive = replays / "battle.wotbreplay";
  write_file(archive, "PK");
  FolderWatch beside(archive);
  ASSERT_TRUE(beside.open());
  write_file(replays / "other.wotbreplay", "PK");
  EXPECT_TRUE(signalled(beside));
}

}  // namespace
}  // namespace quillfen::monitor
