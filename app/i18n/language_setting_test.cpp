#include <gtest/gtest.h>

#include "app/paths/paths.h"
#include "app/i18n/keys.h"
#include "app/i18n/localization.h"
#include "app/minjson/minjson.h"
#include "test_support/temp_dir.h"

namespace quillfen::i18n {
namespace {

using quillfen::test::read_file;
using quillfen::test::TempDir;
using quillfen::test::write_file;

TEST(LanguageSetting, StartUpReadsTheStoredLanguage) {
  struct Case {
    const char* file;  // nullptr: no config.json at all
    int expected;
  };
  const Case cases[] = {
      {R"({"lang": "en"})", english},
      {R"({"lang": "uk", "sort_mode": "1"})", ukrainian},
      {R"({"lang": "ru"})", russian},
      {R"({"lang": "EN"})", russian},
      {R"({"lang": 0})", russian},
      {R"({"sort_mode": "1"})", russian},
      {R"(["lang", "en"])", russian},
      {"not json", russian},
      {nullptr, russian},
  };
  for (const Case& c : cases) {
    TempDir dir;
    if (c.file) write_file(dir / "config.json", c.file);
    load_language(english == c.expected ? ukrainian : english);  // something else first
    EXPECT_EQ(select_language_at_start(dir / "config.json"), c.expected) << (c.file ? c.file : "none");
    EXPECT_EQ(current_language(), c.expected);
    EXPECT_EQ(localized(keys::enemies_title),
              c.expected == english ? L"Enemies" : c.expected == ukrainian ? L"Вороги" : L"Противники");
  }
}

TEST(LanguageSetting, ChangingTheLanguageKeepsEveryOtherMember) {
  TempDir dir;
  const auto file = dir / "config.json";
  write_file(file, R"({"lang": "ru", "sort_mode": "3", "unknown": [1, {"a": true}],
                       "overlay_positions": {"opacity": 0.5}})");
  set_language(ukrainian, file);
  EXPECT_EQ(localized(keys::hdr_nick), L"Нік");

  std::optional<minjson::Value> root = minjson::parse(read_file(file));
  ASSERT_TRUE(root && root->is_object());
  EXPECT_EQ(*root->find_string("lang"), "uk");
  EXPECT_EQ(*root->find_string("sort_mode"), "3");
  EXPECT_EQ(*root->find("unknown"), *minjson::parse(R"([1, {"a": true}])"));
  EXPECT_EQ(root->find("overlay_positions")->find_number("opacity"), 0.5);
  EXPECT_EQ(root->as_object().size(), 4u);

  set_language(english, file);
  EXPECT_EQ(select_language_at_start(file), english);
  set_language(russian, file);
  EXPECT_EQ(*minjson::parse(read_file(file))->find_string("lang"), "ru");
}

TEST(LanguageSetting, FirstChoiceCreatesTheFileAndLeavesAnUnreadableOneAlone) {
  TempDir dir;
  const auto file = dir / "config.json";
  set_language(english, file);
  EXPECT_EQ(read_file(file), "{\n  \"lang\": \"en\"\n}");

  // Settings we cannot read may still be the player's: the choice holds for this run.
  write_file(file, "[\"not an object\"]");
  set_language(ukrainian, file);
  EXPECT_EQ(read_file(file), "[\"not an object\"]");
  EXPECT_EQ(current_language(), ukrainian);
}

// The forms without a file use the application's own config.json. The folder is
// settled once per process (a failed write above logs, and the log asks for it
// too), so the file is looked for where the program keeps it.
TEST(LanguageSetting, DefaultFormsUseTheApplicationsConfigFile) {
  std::filesystem::remove(quillfen::paths::config_path());
  set_language(ukrainian);
  EXPECT_EQ(read_file(quillfen::paths::config_path()), "{\n  \"lang\": \"uk\"\n}");
  load_language(english);
  EXPECT_EQ(select_language_at_start(), ukrainian);
  EXPECT_EQ(current_language(), ukrainian);
}

}  // namespace
}  // namespace quillfen::i18n
