#include "quillfen/library.h"

#include "library/src/context/utf16_path.h"
#include "test_support/environment.h"
#include "test_support/recording_builder.h"
#include "test_support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// An output name holding an unpaired surrogate reaches the file system intact.
// (Under Wine such names cannot be stored at all; see utf16_path_test.)
TEST(ExportPlayersPosix, UnpairedSurrogateInTheOutputName) {
  const quillfen::test::ScopedEnvironment ids("QUILLFEN_WG_APPLICATION_IDS", "test-id");
  quillfen::test::TempDir dir;
  quillfen::test::RecordingBuilder empty;
  empty.header();
  quillfen::test::write_file(dir / "data.wotreplay", empty.bytes());
  const std::u16string input = (dir / "data.wotreplay").u16string();
  std::u16string output = dir.path().u16string() + u"/players_";
  output.push_back(char16_t(0xDC01));
  output += u".json";
  ASSERT_EQ(export_players(input.c_str(), output.c_str(), 0), 0);
  EXPECT_EQ(quillfen::test::read_file(quillfen::context::path_from_utf16(output)), "[]\n");
}

}  // namespace
