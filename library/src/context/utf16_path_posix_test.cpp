#include "library/src/context/utf16_path.h"

#include "test_support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace quillfen::context {
namespace {

// A name with an unpaired surrogate reaches the file system and is listed again
// under the same name. (Wine cannot store such names on a Unix file system, so
// the Windows build checks the code units at the API instead.)
TEST(Utf16PathFileSystem, UnpairedSurrogateSurvives) {
  test::TempDir dir;
  const std::u16string name{u'p', 0xD800, u'.', u'j', u's', u'o', u'n'};
  const std::filesystem::path path = dir.path() / path_from_utf16(name);
  { std::ofstream(path) << "x"; }
  int found = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    EXPECT_EQ(entry.path().filename(), path_from_utf16(name));
    ++found;
  }
  EXPECT_EQ(found, 1);
}

}  // namespace
}  // namespace quillfen::context
