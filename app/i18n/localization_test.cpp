/*
 * Checks the built-in text table as data, then the language switching and lookup built on it. The
 * table tests compare the rows with one another, with the constants in keys.h and with literals
 * found in the sources under app/, so some of them read source files at run time through
 * test::source_path. Tests that look up texts call load_language themselves first, because the
 * loaded table is state shared by the whole process.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>

#include "app/i18n/keys.h"
#include "app/i18n/localization.h"
#include "app/i18n/string_table.h"
#include "test_support/fixture_paths.h"

namespace quillfen::i18n {
namespace {

std::size_t leading_spaces(std::wstring_view text) {
  std::size_t n = 0;
  while (n < text.size() && text[n] == L' ') ++n;
  return n;
}

bool ends_with(std::wstring_view text, std::wstring_view tail) {
  // The size test must come first: with a shorter text the subtraction would wrap around and
  // substr would throw.
  return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

bool starts_with(std::wstring_view text, std::wstring_view head) {
  return text.substr(0, head.size()) == head;
}

TEST(StringTable, EveryKeyOnceWithTextsInTheSameFormInAllLanguages) {
  std::set<std::wstring_view> seen;
  for (const TableRow& row : table_rows()) {
    const std::string key(row.key.begin(), row.key.end());
    // insert reports false in second when the key was already there, so a repeated key fails at
    // its second row.
    EXPECT_TRUE(seen.insert(row.key).second) << "twice: " << key;
    for (std::wstring_view text : {row.russian, row.ukrainian}) {
      EXPECT_FALSE(text.empty()) << key;
      // Callers indent, bullet and append values on the strength of these marks.
      EXPECT_EQ(leading_spaces(text), leading_spaces(row.english)) << key;
      EXPECT_EQ(ends_with(text, L":"), ends_with(row.english, L":")) << key;
      EXPECT_EQ(ends_with(text, L"..."), ends_with(row.english, L"...")) << key;
      // The marks are looked for after the leading spaces, whose number has already been compared.
      // In "   • x" the body starts at the bullet.
      const std::wstring_view body_en = row.english.substr(leading_spaces(row.english));
      const std::wstring_view body = text.substr(leading_spaces(text));
      for (std::wstring_view mark : {L"•", L"❌", L"[auto]", L"[1]", L"[2]", L"[3]", L"[4]", L"[5]"}) {
        EXPECT_EQ(starts_with(body, mark), starts_with(body_en, mark)) << key;
      }
      EXPECT_EQ(text.find(L"{telegram}") != std::wstring_view::npos,
                row.english.find(L"{telegram}") != std::wstring_view::npos) << key;
    }
  }
}

// The keys that callers can name are the constants of keys.h, read from the source
// here, so that one declared without its row (and so shown as an empty text) fails.
std::set<std::wstring> declared_keys() {
  std::ifstream in(test::source_path("app/i18n/keys.h"));
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::set<std::wstring> keys;
  // Group 1 is the constant's name and group 2 its literal. The raw string needs the delimiter re
  // because the pattern itself contains a closing parenthesis followed by a quote.
  const std::regex constant(R"re(std::wstring_view (\w+) = L"(\w+)";)re");
  for (std::sregex_iterator it(text.begin(), text.end(), constant), end; it != end; ++it) {
    EXPECT_EQ((*it)[1], (*it)[2]) << "a constant names another key";
    const std::string key = (*it)[2];
    keys.insert(std::wstring(key.begin(), key.end()));
  }
  return keys;
}

TEST(StringTable, EveryDeclaredKeyHasATextInEachLanguage) {
  const std::set<std::wstring> declared = declared_keys();
  // Guards against an unopened file or a pattern that no longer matches, either of which would
  // leave the set nearly empty; ASSERT ends the test at once.
  ASSERT_GT(declared.size(), 100u) << "keys.h was not read";
  std::set<std::wstring> in_table;
  for (const TableRow& row : table_rows()) in_table.emplace(row.key);
  // Comparing whole sets catches both directions: a constant without a row and a row without a
  // constant.
  EXPECT_EQ(in_table, declared);
  for (int language : {english, russian, ukrainian}) {
    load_language(language);
    for (const std::wstring& key : declared) {
      EXPECT_FALSE(localized(key).empty())
          << std::string(key.begin(), key.end()) << " in language " << language;
    }
  }
}

// Names of clients and regions read the same in every language; every other text
// has its own Russian and Ukrainian wording, so a row left in English fails.
TEST(StringTable, OnlyNamesStayInEnglish) {
  const std::set<std::wstring_view> names = {
      keys::client1,      keys::client2,      keys::client3,    keys::client1_line,
      keys::client2_line, keys::client3_line, keys::region_eu,  keys::region_na,
      keys::region_asia};
  for (const TableRow& row : table_rows()) {
    const std::string key(row.key.begin(), row.key.end());
    if (names.count(row.key) != 0) {
      EXPECT_EQ(row.russian, row.english) << key;
      EXPECT_EQ(row.ukrainian, row.english) << key;
    } else {
      EXPECT_NE(row.russian, row.english) << key;
      EXPECT_NE(row.ukrainian, row.english) << key;
    }
  }
}

// A Cyrillic text written into a source file reaches the player in every language;
// the table is the one place for shown texts. The language menu names each language
// in its own words, so those two names are the only ones allowed.
TEST(StringTable, NoShownTextLivesOutsideTheTable) {
  const std::filesystem::path app = test::source_path("app");
  const std::set<std::string> language_names = {"L\" Русский\"", "L\" Українська\""};
  // Matches a wide literal with at least one UTF-8 byte pair whose lead byte is D0 to D3, which
  // covers U+0400 to U+04FF. The regex works on single bytes, so it finds only text saved as
  // UTF-8; the letter И, for example, is the pair D0 98.
  const std::regex cyrillic_literal("L\"[^\"]*(\xD0[\x80-\xBF]|\xD1[\x80-\xBF]|\xD2[\x80-\xBF]|\xD3[\x80-\xBF])[^\"]*\"");
  int files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(app)) {
    const std::string name = entry.path().filename().string();
    const std::string ext = entry.path().extension().string();
    if (ext != ".cpp" && ext != ".h") continue;
    if (name == "string_table.cpp" || name.find("_test") != std::string::npos ||
        name.find("_fuzz") != std::string::npos) {
      continue;
    }
    ++files;
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    for (std::sregex_iterator it(text.begin(), text.end(), cyrillic_literal), end; it != end; ++it) {
      EXPECT_TRUE(language_names.count(it->str()) != 0)
          << entry.path().lexically_relative(app).string() << ": " << it->str();
    }
  }
  // Without a minimum count, a tree with few sources would let the loop pass with almost nothing
  // checked.
  EXPECT_GT(files, 100) << "app/ was not read";
}

TEST(Localization, LoadsTheChosenLanguageAndFallsBackToRussian) {
  struct Case {
    int index;
    const wchar_t* enemies;
    const wchar_t* product_menu;
  };
  // Indexes 7 and -1 name no language: the texts come out Russian, yet current_language still
  // returns the number that was passed.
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
  // A known key found in the same table shows that the empty results above come from the missing
  // keys, not from an unloaded table.
  EXPECT_EQ(localized(keys::user_blocked), L"You are blocked");
}

TEST(Localization, AuthorLineKeepsTheContactSlotsInEveryLanguage) {
  for (int index : {0, 1, 2}) {
    load_language(index);
    // The reference points into the table, so it is taken anew after each load_language, which
    // destroys the old entries.
    const std::wstring& text = localized(keys::about_author_info);
    EXPECT_NE(text.find(L"Zorvik"), std::wstring::npos) << index;
    EXPECT_NE(text.find(L"{telegram}"), std::wstring::npos) << index;
    EXPECT_NE(text.find(L"{discord}"), std::wstring::npos) << index;
  }
}

TEST(LanguageSetting, StoredValueSelectsTheLanguage) {
  // Matching is exact and case-sensitive, so "EN" and "de" both give Russian, as does a null
  // pointer.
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
