#include "library/src/export/unicode_lower.h"

#include <gtest/gtest.h>

namespace quillfen::exporting {
namespace {

TEST(UnicodeLower, FullMappingCases) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"Player_ONE", "player_one"},
      {"\xC3\x80\xC3\x89x", "\xC3\xA0\xC3\xA9x"},                        // ÀÉx
      {"\xD0\x9F\xD0\xA0\xD0\x98", "\xD0\xBF\xD1\x80\xD0\xB8"},          // ПРИ
      {"\xD0\x81", "\xD1\x91"},                                          // Ё
      {"\xC4\xB0Z", "i\xCC\x87z"},                                       // İ: two code points
      {"\xF0\x90\x90\x80", "\xF0\x90\x90\xA8"},                          // U+10400, astral
      {"\xE1\xBA\x9E", "\xC3\x9F"},                                      // capital sharp s
      {"\xE2\x84\xAA", "k"},                                             // Kelvin sign
      {"\xC7\x85", "\xC7\x86"},                                          // title-case Dž
      {"\xC6\x80", "\xC6\x80"},                                          // already lower
      // Capital sigma: final after a cased letter, medial or alone otherwise.
      {"\xCE\x9F\xCE\xA3", "\xCE\xBF\xCF\x82"},                          // ΟΣ -> ος
      {"\xCE\xA3\xCE\x9F", "\xCF\x83\xCE\xBF"},                          // ΣΟ -> σο
      {"\xCE\xA3", "\xCF\x83"},                                          // Σ -> σ
      {"\xCE\x9F\xCE\xA3_1", "\xCE\xBF\xCF\x82_1"},                      // followed by uncased
      {"\xCE\x9F'\xCE\xA3'\xCE\x9F", "\xCE\xBF'\xCF\x83'\xCE\xBF"},      // ignorable ' skipped
      {"1\xCE\xA3", "1\xCF\x83"},                                        // no cased letter before
      // Bytes that are not UTF-8 pass through; the text around them is still mapped.
      {"A\xFF" "B\xC0\xAF" "C\xED\xA0\x80", "a\xFF" "b\xC0\xAF" "c\xED\xA0\x80"},
  };
  for (const auto& c : cases) EXPECT_EQ(to_lower_full(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace quillfen::exporting
