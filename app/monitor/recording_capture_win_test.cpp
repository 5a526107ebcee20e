#include "app/monitor/recording_capture_win.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "app/monitor/working_files.h"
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

std::string le16(unsigned v) { return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)}; }
std::string le32(unsigned v) { return le16(v & 0xFFFF) + le16(v >> 16); }

std::string zip_member(const std::string& name, const std::string& data, unsigned method) {
  return le32(0x04034b50) + le16(20) + le16(0) + le16(method) + le32(0) + le32(0) +
         le32(static_cast<unsigned>(data.size())) + le32(static_cast<unsigned>(data.size())) +
         le16(static_cast<unsigned>(name.size())) + le16(0) + name + data;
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

TEST(CaptureRecording, ExtractsTheStoredMemberOfAFinishedArchive) {
  TempDir dir;
  write_file(dir / "replay.wotbreplay",
             zip_member("meta.json", "{}", 0) + zip_member("data.wotreplay", kStream, 0) + "PK\x01\x02");
  const auto captured = capture_recording(dir / "replay.wotbreplay", dir / "work");
  ASSERT_TRUE(captured.has_value());
  EXPECT_EQ(read_file(*captured), kStream);

  write_file(dir / "deflated.wotbreplay", zip_member("data.wotreplay", kStream, 8));
  EXPECT_FALSE(capture_recording(dir / "deflated.wotbreplay", dir / "work").has_value());
  EXPECT_FALSE(capture_recording(dir / "missing.wotbreplay", dir / "work").has_value());
  EXPECT_EQ(names_in(dir / "work").size(), 1u);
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
