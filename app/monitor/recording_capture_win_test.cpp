#include "app/monitor/recording_capture_win.h"
#include "app/monitor/players_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/monitor/working_files.h"
#include "test_support/battle_recording.h"
#include "test_support/recording_builder.h"
#include "test_support/temp_dir.h"

namespace quillfen::monitor {
namespace {

namespace fs = std::filesystem;
using test::read_file;
using test::TempDir;
using test::write_file;

const std::string kStream = std::string("\x78\x56\x34\x12", 4) + "stream header and packets";

std::vector<std::wstring> names_in(const fs::path& folder) {
  std::vector<std::wstring> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().wstring());
  return names;
}

// The data file of a recording folder (data.wotreplay, else data.replay) is copied
// whole into the working folder under a capture's name, with no temporary file
// left; one with the wrong magic leaves nothing.
TEST(CaptureRecording, CopiesTheDataFileWhenItsMagicIsRight) {
  struct Case {
    const char* folder;
    const char* data_file;
    std::string data;
    bool copied;
  };
  const Case cases[] = {
      {"recording___Me__.wotbreplay", "data.wotreplay", kStream, true},
      {"recording_Me.tbreplay", "data.replay", kStream, true},
      {"recording_Me.wotbreplay", "data.wotreplay",
       std::string("\x12\x34\x56\x78", 4) + "more than eight", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    TempDir dir;
    const fs::path folder = dir / c.folder;
    fs::create_directories(folder);
    write_file(folder / c.data_file, c.data);
    const auto captured = capture_recording(folder, dir / "work");
    ASSERT_EQ(captured.has_value(), c.copied);
    if (!c.copied) {
      EXPECT_TRUE(names_in(dir / "work").empty());
      continue;
    }
    EXPECT_TRUE(is_captured_recording_name(captured->filename().wstring()));
    EXPECT_EQ(read_file(*captured), c.data);
    EXPECT_EQ(names_in(dir / "work").size(), 1u) << "no temporary file is left";
  }
}

TEST(CaptureRecording, WaitsForTheGameToWriteTheHeaderWhileItHoldsTheFile) {
  TempDir dir;
  const fs::path folder = dir / "recording_Me.wotbreplay";
  fs::create_directories(folder);
  const fs::path data = folder / "data.wotreplay";
  // The game keeps the file open for writing, sharing it for reading.
  UniqueFileHandle game(::CreateFileW(data.c_str(), GENERIC_WRITE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  ASSERT_TRUE(game);
  DWORD written = 0;
  ASSERT_TRUE(::WriteFile(game.get(), kStream.data(), 4, &written, nullptr));
  std::thread writer([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    DWORD n = 0;
    ::WriteFile(game.get(), kStream.data() + 4, static_cast<DWORD>(kStream.size() - 4), &n, nullptr);
  });
  const auto captured = capture_recording(folder, dir / "work");
  writer.join();
  ASSERT_TRUE(captured.has_value());
  EXPECT_EQ(read_file(*captured), kStream);
}

// A finished archive is copied as it is, for the export to read; the library
// decides whether it is one. An archive the game is still writing (no end record
// yet), one without a readable recording and a missing file leave nothing behind.
TEST(CaptureRecording, CopiesAFinishedArchiveOnlyWhenTheLibraryReadsItsRoster) {
  const std::string recording = test::two_player_recording();
  const std::string stored =
      test::zip_archive({{"meta.json", "{}"}, {"data.wotreplay", recording, test::ZipMethod::stored}});
  struct Case {
    const char* name;
    std::optional<std::string> bytes;  // none: no such file
    bool copied;
  };
  const Case cases[] = {
      {"stored", stored, true},
      {"deflated", test::zip_archive({{"data.wotreplay", recording}}), true},
      // Everything up to the central directory: the member is whole, the end is not.
      {"being written", stored.substr(0, stored.find(std::string("PK\x01\x02", 4))), false},
      {"no roster", test::zip_archive({{"data.wotreplay", kStream, test::ZipMethod::stored}}), false},
      {"member in a folder",
       test::zip_archive({{"replay/data.wotreplay", recording, test::ZipMethod::stored}}), false},
      {"missing", std::nullopt, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const fs::path archive = dir / "recording_Me.wotbreplay";
    if (c.bytes) write_file(archive, *c.bytes);
    const auto captured = capture_recording(archive, dir / "work");
    ASSERT_EQ(captured.has_value(), c.copied);
    if (!c.copied) {
      EXPECT_TRUE(!fs::exists(dir / "work") || names_in(dir / "work").empty());
      continue;
    }
    EXPECT_TRUE(is_captured_recording_name(captured->filename().wstring()));
    EXPECT_EQ(read_file(*captured), *c.bytes);
    EXPECT_EQ(names_in(dir / "work").size(), 1u) << "no temporary file is left";
  }
}

TEST(WorkingFolder, PurgeKeepsOnlyTheNamedPlayersFileAndCopiesAreRemoved) {
  TempDir dir;
  for (const char* name : {"players_1.json", "PLAYERS_2.JSON", "players_3.json", "data_1.wotreplay",
                           "DATA_2.WOTREPLAY", "data_3.wotreplay.tmp", "config.json", "log.txt"}) {
    write_file(dir / name, "x");
  }
  // The same file by another spelling of its path still counts as the one to keep.
  purge_players_files(dir.path(), dir / "." / "players_3.json");
  remove_working_copies(dir.path());
  auto names = names_in(dir.path());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::wstring>{L"config.json", L"log.txt", L"players_3.json"}));
}

}  // namespace
}  // namespace quillfen::monitor
