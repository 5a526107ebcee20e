#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/i18n/keys.h"
#include "app/i18n/localization.h"
#include "app/i18n/string_table.h"

namespace quillfen::i18n {
namespace {

std::size_t leading_spaces(std::wstring_view text) {
  std::size_t n = 0;
  while (n < text.size() && text[n] == L' ') ++n;
  return n;
}

bool ends_with(std::wstring_view text, std::wstring_view tail) {
  return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

bool starts_with(std::wstring_view text, std::wstring_view head) {
  return text.substr(0, head.size()) == head;
}

TEST(StringTable, EveryKeyOnceWithTextsInTheSameFormInAllLanguages) {
  std::set<std::wstring_view> seen;
  for (const TableRow& row : table_rows()) {
    const std::string key(row.key.begin(), row.key.end());
    EXPECT_TRUE(seen.insert(row.key).second) << "twice: " << key;
    for (std::wstring_view text : {row.russian, row.ukrainian}) {
      EXPECT_FALSE(text.empty()) << key;
      // Callers indent, bullet and append values on the strength of these marks.
      EXPECT_EQ(leading_spaces(text), leading_spaces(row.english)) << key;
      EXPECT_EQ(ends_with(text, L":"), ends_with(row.english, L":")) << key;
      EXPECT_EQ(ends_with(text, L"..."), ends_with(row.english, L"...")) << key;
      const std::wstring_view body_en = row.english.substr(leading_spaces(row.english));
      const std::wstring_view body = text.substr(leading_spaces(text));
      for (std::wstring_view mark : {L"•", L"❌", L"[auto]", L"[1]", L"[2]", L"[3]", L"[4]", L"[5]"}) {
        EXPECT_EQ(starts_with(body, mark), starts_with(body_en, mark)) << key;
      }
      EXPECT_EQ(text.find(L"{telegram}") != std::wstring_view::npos,
                row.english.find(L"{telegram}") != std::wstring_view::npos) << key;
    }
  }
  // The 139 keys the screens and console lines name, about_usage_4, which the about
  // screen keeps in the table without showing it, 21 for application ids and failure
  // causes, the answer to a capture hotkey pressed while a fetch runs, the line of a
  // fetch that waits for the roster, nine for
  // streamer mode, 2 for the statistics in the current tank, and the about screen's
  // author line without contacts and the tester-marks notice.
  EXPECT_EQ(seen.size(), 176u);
}

TEST(Localization, LoadsTheChosenLanguageAndFallsBackToRussian) {
  struct Case {
    int index;
    const wchar_t* enemies;
    const wchar_t* product_menu;
  };
  const Case cases[] = {
      {0, L"Enemies", L"Run Quillfen"},
      {1, L"Противники", L"Запустить Квилфен"},
      {2, L"Вороги", L"Запустити Квілфен"},
      {7, L"Противники", L"Запустить Квилфен"},
      {-1, L"Противники", L"Запустить Квилфен"},
  };
  for (const Case& c : cases) {
    load_language(c.index);
    EXPECT_EQ(current_language(), c.index);
    EXPECT_EQ(localized(keys::enemies_title), c.enemies) << c.index;
    EXPECT_EQ(localized(keys::menu_run), c.product_menu) << c.index;
    EXPECT_EQ(localized(keys::possible_reasons).substr(0, 3), L"   ") << c.index;
  }
}

TEST(Localization, UnknownKeyGivesAnEmptyText) {
  load_language(english);
  EXPECT_EQ(localized(L"no_such_key"), L"");
  EXPECT_EQ(localized(L""), L"");
  EXPECT_EQ(localized(keys::user_blocked), L"You are blocked");
}

TEST(Localization, AuthorLineKeepsTheContactSlotsInEveryLanguage) {
  for (int index : {0, 1, 2}) {
    load_language(index);
    const std::wstring& text = localized(keys::about_author_info);
    EXPECT_NE(text.find(L"Zorvik"), std::wstring::npos) << index;
    EXPECT_NE(text.find(L"{telegram}"), std::wstring::npos) << index;
    EXPECT_NE(text.find(L"{discord}"), std::wstring::npos) << index;
  }
}

TEST(LanguageSetting, StoredValueSelectsTheLanguage) {
  const std::string en = "en", uk = "uk", ru = "ru", upper = "EN", other = "de", empty;
  EXPECT_EQ(language_from_setting(&en), english);
  EXPECT_EQ(language_from_setting(&uk), ukrainian);
  EXPECT_EQ(language_from_setting(&ru), russian);
  EXPECT_EQ(language_from_setting(&upper), russian);
  EXPECT_EQ(language_from_setting(&other), russian);
  EXPECT_EQ(language_from_setting(&empty), russian);
  EXPECT_EQ(language_from_setting(nullptr), russian);
  EXPECT_EQ(language_code(english), "en");
  EXPECT_EQ(language_code(ukrainian), "uk");
  EXPECT_EQ(language_code(russian), "ru");
  EXPECT_EQ(language_code(9), "ru");
}

}  // namespace
}  // namespace quillfen::i18n
