#include "app/i18n/failure_texts.h"

#include "app/i18n/localization.h"
#include "library/include/quillfen/library.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace quillfen::i18n {
namespace {

TEST(FailureTexts, EachCauseHasItsOwnShortTextInEveryLanguage) {
  const std::int32_t causes[] = {QUILLFEN_FAILURE_NO_APPLICATION_ID,
                                 QUILLFEN_FAILURE_APPLICATION_ID_REFUSED,
                                 QUILLFEN_FAILURE_REQUEST_LIMIT, QUILLFEN_FAILURE_API_UNREACHABLE,
                                 QUILLFEN_FAILURE_API_ERROR};
  for (int language : {english, russian, ukrainian}) {
    load_language(language);
    std::set<std::wstring> texts{localized(keys::fetch_failed)};
    for (std::int32_t cause : causes) {
      const std::wstring& text = localized(failure_key(cause));
      EXPECT_TRUE(texts.insert(text).second) << cause;
      // One line of the overlay's narrowest window.
      EXPECT_LE(text.size(), 48u) << cause;
      EXPECT_TRUE(is_failure_text(text));
    }
    const std::int32_t others[] = {QUILLFEN_FAILURE_NONE, QUILLFEN_FAILURE_OTHER, 7, -1};
    for (std::int32_t other : others) {
      EXPECT_EQ(failure_key(other), keys::fetch_failed) << other;
    }
    EXPECT_FALSE(is_failure_text(localized(keys::not_in_battle)));
    EXPECT_FALSE(is_failure_text(L""));
  }
}

}  // namespace
}  // namespace quillfen::i18n
