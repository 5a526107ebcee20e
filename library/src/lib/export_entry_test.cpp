/*
 * Calls export_players through its C interface with real files in a temporary folder, then checks
 * both the return code and what is left on disk. The codes seen are -1 for a null path, 0 for a
 * finished export and 1 for a failed one.
 */
#include "quillfen/library.h"

#include "test_support/environment.h"
#include "test_support/recording_builder.h"
#include "test_support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;
using quillfen::test::TempDir;

// The path as the front end hands it over: UTF-16 code units.
std::u16string utf16(const fs::path& path) { return path.u16string(); }

TEST(ExportPlayers, NullPathsReturnMinusOneAndTouchNothing) {
  TempDir dir;
  const std::u16string some = utf16(dir / "x.json");
  EXPECT_EQ(export_players(nullptr, some.c_str(), 0), -1);
  EXPECT_EQ(export_players(some.c_str(), nullptr, 1), -1);
  EXPECT_EQ(export_players(nullptr, nullptr, 0), -1);
  EXPECT_TRUE(fs::is_empty(dir.path()));
}

// A recording without players needs no request, so this runs without a server.
TEST(ExportPlayers, WritesIntoAFolderChainThatDoesNotExistYet) {
  const quillfen::test::ScopedEnvironment ids("QUILLFEN_WG_APPLICATION_IDS", "test-id");
  TempDir dir;
  quillfen::test::RecordingBuilder empty;
  empty.header();
  quillfen::test::write_file(dir / "data.wotreplay", empty.bytes());
  const fs::path output = dir.path() / fs::path(u8"новая") / "deeper" / "players_1.json";
  // The UTF-16 temporaries live until the end of the full expression, so both c_str() pointers
  // stay valid for the whole call.
  EXPECT_EQ(export_players(utf16(dir / "data.wotreplay").c_str(), utf16(output).c_str(), 0), 0);
  EXPECT_EQ(quillfen::test::read_file(output), "[]\n");
}

TEST(ExportPlayers, AFailedExportLeavesTheEarlierFile) {
  TempDir dir;
  // Three bytes cannot even hold the four-byte magic of a recording, so the export fails while
  // reading its input.
  quillfen::test::write_file(dir / "short.wotreplay", "abc");
  quillfen::test::write_file(dir / "players.json", "earlier");
  EXPECT_EQ(export_players(utf16(dir / "short.wotreplay").c_str(),
                           utf16(dir / "players.json").c_str(), 0),
            1);
  // The old content must survive, so the output may not be truncated before the input has been
  // read successfully.
  EXPECT_EQ(quillfen::test::read_file(dir / "players.json"), "earlier");
}

}  // namespace
