#include "common/quiet_fs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace quillfen::files {
namespace {

TEST(Utf8Name, IsTheLastPartInUtf8ForAnyNameTheFolderHolds) {
  const struct {
    std::filesystem::path path;
    std::string name;
  } cases[] = {
#ifdef _WIN32
      {L"C:\\replays\\\x0411\x043E\x0439.wotbreplay", "\xD0\x91\xD0\xBE\xD0\xB9.wotbreplay"},
      {L"C:\\replays\\a\xD83D\xDE00", "a\xF0\x9F\x98\x80"},
      // NTFS keeps any 16-bit units. A surrogate without its pair, which the
      // standard conversion refuses with an exception, keeps its three-byte form,
      // so two such names stay apart.
      {L"C:\\replays\\a\xD800" L"b.wotbreplay", "a\xED\xA0\x80" "b.wotbreplay"},
      {L"C:\\replays\\\xDC00", "\xED\xB0\x80"},
#else
      {"/replays/\xD0\x91\xD0\xBE\xD0\xB9.wotbreplay", "\xD0\x91\xD0\xBE\xD0\xB9.wotbreplay"},
      // Linux names are bytes, and stay as they are.
      {"/replays/a\xFF" "b.wotbreplay", "a\xFF" "b.wotbreplay"},
#endif
      {"replays/", ""},
  };
  for (const auto& c : cases) {
    std::string name;
    EXPECT_NO_THROW(name = utf8_name(c.path)) << c.name;
    EXPECT_EQ(name, c.name);
  }
}

}  // namespace
}  // namespace quillfen::files
