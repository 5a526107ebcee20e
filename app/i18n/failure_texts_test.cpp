/*
 * Checks the texts for failed fetches against the string table, using the library's own
 * QUILLFEN_FAILURE_* constants, so numbers that drift apart from those in failure_key show up
 * here. Both tests load one language after another and look the texts up in between; load_language
 * changes shared state, so every text belongs to the language loaded last.
 */
#include "app/i18n/failure_texts.h"

#include "app/i18n/localization.h"
#include "library/include/quillfen/library.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace quillfen::i18n {
namespace {

TEST(FailureTexts, EachCauseHasItsOwnShortTextInEveryLanguage) {
  const std::int32_t causes[] = {QUILLFEN_FAILURE_NO_APPLICATION_ID,
                                 QUILLFEN_FAILURE_APPLICATION_ID_REFUSED,
                                 QUILLFEN_FAILURE_REQUEST_LIMIT, QUILLFEN_FAILURE_API_UNREACHABLE,
                                 QUILLFEN_FAILURE_API_ERROR};
  for (int language : {english, russian, ukrainian}) {
    load_language(language);
    // Starts with the general text: a cause that falls through to fetch_failed, or shares another
    // cause's wording, then fails to insert.
    std::set<std::wstring> texts{localized(keys::fetch_failed)};
    for (std::int32_t cause : causes) {
      const std::wstring& text = localized(failure_key(cause));
      EXPECT_TRUE(texts.insert(text).second) << cause;
      // One line of the overlay's narrowest window.
      EXPECT_LE(text.size(), 48u) << cause;
    }
    // 7 and -1 lie on either side of the causes that failure_key knows, and must get the general
    // text as well.
    const std::int32_t others[] = {QUILLFEN_FAILURE_NONE, QUILLFEN_FAILURE_OTHER, 7, -1};
    for (std::int32_t other : others) {
      EXPECT_EQ(failure_key(other), keys::fetch_failed) << other;
    }
  }
  for (std::wstring_view key : failure_status_keys) {
    EXPECT_EQ(severity_of(key), logging::Severity::error) << std::string(key.begin(), key.end());
  }
}

// The overlay's red line is read by Russian and Ukrainian players too: each cause
// has its own wording in each language, not the English one left in place.
TEST(FailureTexts, RussianAndUkrainianHaveTheirOwnWording) {
  const auto texts_in = [](int language) {
    load_language(language);
    std::vector<std::wstring> texts;
    // Each text is copied before the next language is loaded, which lets the English and the
    // translated lists be compared side by side.
    for (std::wstring_view key : failure_status_keys) texts.push_back(localized(key));
    return texts;
  };
  const std::vector<std::wstring> en = texts_in(english);
  for (int language : {russian, ukrainian}) {
    const std::vector<std::wstring> texts = texts_in(language);
    ASSERT_EQ(texts.size(), en.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
      const std::string key(failure_status_keys[i].begin(), failure_status_keys[i].end());
      EXPECT_NE(texts[i], en[i]) << key << " in language " << language;
      // One letter from the Cyrillic block, U+0400 to U+04FF, is enough, so a translation may
      // still hold Latin words or digits.
      EXPECT_TRUE(std::any_of(texts[i].begin(), texts[i].end(),
                              [](wchar_t c) { return c >= L'\u0400' && c <= L'\u04FF'; }))
          << key << " has no Cyrillic letter in language " << language;
    }
  }
}

}  // namespace
}  // namespace quillfen::i18n
