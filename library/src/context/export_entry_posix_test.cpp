#include "quillfen/library.h"

#include "library/src/context/utf16_path.h"
#include "test_support/library_context.h"
#include "test_support/recording_builder.h"
#include "test_support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// An output name holding an unpaired surrogate reaches the file system intact.
// (Under Wine such names cannot be stored at all; see utf16_path_test.)
TEST(ExportPlayersPosix, UnpairedSurrogateInTheOutputName) {
  const auto context = quillfen::test::make_test_context(
      quillfen::publisher_api::wargaming(),
      quillfen::test::TestContextSettings{.application_ids = "test-id"});
  quillfen::test::TempDir dir;
  quillfen::test::RecordingBuilder empty;
  empty.header();
  quillfen::test::write_file(dir / "data.wotreplay", empty.bytes());
  const std::u16string input = (dir / "data.wotreplay").u16string();
  std::u16string output = dir.path().u16string() + u"/players_";
  output.push_back(char16_t(0xDC01));
  output += u".json";
  ASSERT_EQ(quillfen_export(context.get(), input.c_str(), output.c_str(), nullptr), 0);
  EXPECT_EQ(quillfen::test::read_file(quillfen::context::path_from_utf16(output)), "[]\n");
}

}  // namespace
