#include "library/src/context/utf16_path.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace quillfen::context {
namespace {

TEST(Utf16Path, ConvertsToGeneralizedUtf8WithoutLoss) {
  const struct {
    std::u16string in;
    std::string out;
  } cases[] = {
      {u"", ""},
      {u"data.wotreplay", "data.wotreplay"},
      {u"\u0416\u00e9", "\xD0\x96\xC3\xA9"},
      {u"\U0001F600", "\xF0\x9F\x98\x80"},                        // a surrogate pair
      {std::u16string{u'a', 0xD800, u'b'}, "a\xED\xA0\x80" "b"},  // lone high
      {std::u16string{0xDC00}, "\xED\xB0\x80"},                   // lone low
      {std::u16string{0xDC00, 0xD800}, "\xED\xB0\x80\xED\xA0\x80"},  // reversed pair
      {std::u16string{u'x', 0xDBFF}, "x\xED\xAF\xBF"},            // high at the end
  };
  for (const auto& c : cases) EXPECT_EQ(utf16_to_wtf8(c.in), c.out);
  const char16_t terminated[] = {u'a', 0xD800, u'\0', u'z'};
  EXPECT_EQ(utf16_until_nul(terminated).size(), 2u);
}

// The platform path carries exactly the caller's code units: the same units on
// Windows (where an unpaired surrogate is a legal file name), WTF-8 elsewhere.
TEST(Utf16Path, PlatformPathKeepsUnpairedSurrogates) {
  const std::u16string name{u'p', 0xD800, u'.', u'j', 0xDFFF};
  const std::filesystem::path path = path_from_utf16(name);
  if constexpr (sizeof(std::filesystem::path::value_type) == sizeof(char16_t)) {
    const auto& native = path.native();
    ASSERT_EQ(native.size(), name.size());
    for (std::size_t i = 0; i < name.size(); ++i) EXPECT_EQ(char16_t(native[i]), name[i]) << i;
  } else {
    EXPECT_EQ(path.string(), utf16_to_wtf8(name));
  }
}

}  // namespace
}  // namespace quillfen::context
