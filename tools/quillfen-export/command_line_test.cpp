/*
 * Checks the parser through the result variant, with mixed options and paths, the "--" rule, help
 * and usage errors, and then the UTF-8 decoder on valid and ill-formed bytes.
 */
#include "tools/quillfen-export/command_line.h"

#include <gtest/gtest.h>

namespace quillfen::export_cli {
namespace {

TEST(CommandLine, ParsesOptionsAndPaths) {
  using Args = std::vector<std::u16string>;
  // std::get throws when the result is another alternative, so an unexpected usage error fails the
  // test.
  auto as_export = [](const Args& args) { return std::get<ExportArguments>(parse_command_line(args)); };
  const auto plain = as_export({u"in.wotreplay", u"out.json"});
  EXPECT_EQ(plain.input, u"in.wotreplay");
  EXPECT_EQ(plain.output, u"out.json");
  EXPECT_EQ(plain.publisher, QUILLFEN_PUBLISHER_WARGAMING);
  EXPECT_FALSE(plain.tank_statistics);
  EXPECT_EQ(as_export({u"a", u"--lesta", u"b"}).publisher, QUILLFEN_PUBLISHER_LESTA);
  const auto both = as_export({u"--tank-stats", u"a", u"--lesta", u"b"});
  EXPECT_TRUE(both.tank_statistics && both.publisher == QUILLFEN_PUBLISHER_LESTA);
  EXPECT_FALSE(as_export({u"--", u"--tank-stats", u"b"}).tank_statistics);
  const auto dashed = as_export({u"--", u"-in", u"--lesta"});  // after "--" only paths
  EXPECT_EQ(dashed.input, u"-in");
  EXPECT_EQ(dashed.output, u"--lesta");
  EXPECT_EQ(dashed.publisher, QUILLFEN_PUBLISHER_WARGAMING);

  EXPECT_TRUE(std::holds_alternative<ShowHelp>(parse_command_line({u"a", u"--help"})));
  // In turn: no path, one path, three paths, an unknown option beside two good paths, and an
  // option that must not count as a path.
  for (const Args& bad : {Args{}, Args{u"a"}, Args{u"a", u"b", u"c"}, Args{u"--kind", u"a", u"b"},
                          Args{u"--lesta", u"a"}}) {
    EXPECT_TRUE(std::holds_alternative<UsageError>(parse_command_line(bad)));
  }
}

TEST(CommandLine, GeneralizedUtf8Arguments) {
  EXPECT_EQ(wtf8_to_utf16("a\xD0\x96\xF0\x9F\x98\x80"), std::u16string(u"a\u0416\U0001F600"));
  EXPECT_EQ(wtf8_to_utf16("\xED\xA0\x80"), std::u16string(1, char16_t(0xD800)));  // lone surrogate
  // A byte that never occurs in UTF-8, an overlong "/", a cut-off sequence, and U+110000, one past
  // the last code point.
  for (const char* bad : {"\xFF", "\xC0\xAF", "\xE2\x82", "\xF4\x90\x80\x80"}) {
    EXPECT_FALSE(wtf8_to_utf16(bad)) << bad;
  }
}

}  // namespace
}  // namespace quillfen::export_cli
