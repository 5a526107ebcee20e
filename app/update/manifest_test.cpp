/*
 * Checks the update data from manifest text to what the player sees. The first two tests cover
 * parse_manifest alone: which error a bad text gives, and which members and list entries survive.
 * The third publishes a parsed manifest and queries it through the lookups, and the last builds an
 * UpdateInfo by hand to check the notice lines. The published record and the loaded language
 * outlive a single call, so the tests set or clear them explicitly.
 */
#include <gtest/gtest.h>

#include "app/i18n/localization.h"
#include "app/update/manifest.h"
#include "app/update/update_notice.h"
#include "app/update/update_record.h"

namespace quillfen::update {
namespace {

TEST(Manifest, FailuresSayWhy) {
  struct Case {
    const char* text;
    std::string_view error;
  };
  // The cases follow the order of the parser's checks: text that is not JSON, then valid JSON
  // whose root is no object, then a version that is absent or not a string. The last case carries
  // a usable blocked entry to show that a missing version stops the reading before any list is
  // filled.
  const Case cases[] = {
      {"", kInvalidJson},
      {"<html>not found</html>", kInvalidJson},
      {"[\"version\", \"1.8.0\"]", kRootNotObject},
      {"\"1.8.0\"", kRootNotObject},
      {"{}", kMissingVersion},
      {"{\"version\": 1.8}", kMissingVersion},
      {"{\"version\": null, \"blocked_users\": {\"wg\": [{\"account_id\": 5, \"reason\": \"x\"}]}}",
       kMissingVersion},
  };
  for (const Case& c : cases) {
    UpdateInfo info = parse_manifest(c.text);
    EXPECT_TRUE(info.failed) << c.text;
    EXPECT_EQ(info.error, c.error) << c.text;
    // The map's [] adds an empty entry for an absent key, so this holds whether or not the
    // publisher was listed, and info cannot be const.
    EXPECT_TRUE(info.lists["wg"].blocked.empty()) << c.text;
    EXPECT_FALSE(info.update_available);
  }
}

TEST(Manifest, ReadsEveryMemberAndSkipsWhatDoesNotFit) {
  const char* text = R"({
    "version": "1.8.0",
    "download_url": "https://example.invalid/q.zip",
    "changelog_ru": "ру", "changelog_en": "en", "changelog_uk": 5,
    "nick_replacements": {
      "wg": [{"original": "Bad", "replacement": "Good"}, "skip me", 7,
             {"original": "", "replacement": "dropped"},
             {"original": "NoReplacement"},
             {"original": "bad", "replacement": "second"}],
      "lesta": [{"original": "L1", "replacement": 3}]
    },
    "blocked_users": {
      "wg": [{"account_id": 42, "reason": "cheat"}, {"account_id": "43", "reason": "string id"},
             {"reason": "no id"}, {"account_id": 0, "reason": "zero"},
             {"account_id": 44.9}, {"account_id": -5, "reason": "negative"},
             {"account_id": 100000000000000000000000000000, "reason": "too big"}, []],
      "lesta": {"account_id": 1}
    }
  })";
  UpdateInfo info = parse_manifest(text);
  ASSERT_FALSE(info.failed) << info.error;
  EXPECT_EQ(info.error, "");
  EXPECT_EQ(info.version, "1.8.0");
  EXPECT_EQ(info.download_url, "https://example.invalid/q.zip");
  EXPECT_EQ(info.changelog_ru, "ру");
  EXPECT_EQ(info.changelog_en, "en");
  // The manifest has the number 5 here; a member of the wrong type reads as absent and leaves the
  // text empty.
  EXPECT_EQ(info.changelog_uk, "");
  EXPECT_FALSE(info.update_available);  // the caller compares

  // Three of six elements remain: the string and the 7 are not objects, and the empty original is
  // dropped. "Bad" and "bad" both stay, because parsing does not merge names that differ in case.
  ASSERT_EQ(info.lists["wg"].replacements.size(), 3u);
  EXPECT_EQ(info.lists["wg"].replacements[0].original, "Bad");
  EXPECT_EQ(info.lists["wg"].replacements[0].replacement, "Good");
  EXPECT_EQ(info.lists["wg"].replacements[1].original, "NoReplacement");
  EXPECT_EQ(info.lists["wg"].replacements[1].replacement, "");
  EXPECT_EQ(info.lists["wg"].replacements[2].replacement, "second");
  ASSERT_EQ(info.lists["lesta"].replacements.size(), 1u);
  EXPECT_EQ(info.lists["lesta"].replacements[0].replacement, "");

  // Two of eight remain, 42 and 44.9. The string id and the missing id read as 0, 0 and -5 fall
  // below 1, the 30-digit number exceeds 64 bits, and [] is not an object.
  ASSERT_EQ(info.lists["wg"].blocked.size(), 2u);
  EXPECT_EQ(info.lists["wg"].blocked[0].account_id, 42u);
  EXPECT_EQ(info.lists["wg"].blocked[0].reason, "cheat");
  EXPECT_EQ(info.lists["wg"].blocked[1].account_id, 44u);  // fraction dropped
  EXPECT_EQ(info.lists["wg"].blocked[1].reason, "");
  // An object stands where the array belongs, so this publisher's list is skipped without failing
  // the manifest.
  EXPECT_TRUE(info.lists["lesta"].blocked.empty());
}

TEST(UpdateRecord, LookupsUseThePublishedManifestOnly) {
  // The record is shared by the whole process, so it is emptied first to make the lookups before
  // publishing meaningful.
  clear_update_info();
  UpdateInfo info = parse_manifest(R"({"version": "1.7.0",
      "nick_replacements": {"wg": [{"original": "Tank_Ace", "replacement": "first"},
                                   {"original": "tank_ace", "replacement": "second"},
                                   {"original": "Ölf", "replacement": "umlaut"}],
                            "lesta": [{"original": "LestaOne", "replacement": "L"}]},
      "blocked_users": {"wg": [{"account_id": 7, "reason": "first"}, {"account_id": 7, "reason": "second"},
                               {"account_id": 8, "reason": ""}],
                        "lesta": [{"account_id": 9, "reason": "lesta only"}]}})");
  ASSERT_FALSE(info.failed);
  EXPECT_EQ(nick_replacement_for("Tank_Ace", config::kWargaming), "");  // nothing published yet
  EXPECT_EQ(blocked_reason_for(7, config::kWargaming), "");

  publish_update_info(info);
  EXPECT_EQ(nick_replacement_for("TANK_ACE", config::kWargaming), "first");
  // The query equals the second entry letter for letter, yet the first wins: manifest order
  // decides among names that match without regard to ASCII case.
  EXPECT_EQ(nick_replacement_for("tank_ace", config::kWargaming), "first");
  EXPECT_EQ(nick_replacement_for("tank_ac", config::kWargaming), "");
  EXPECT_EQ(nick_replacement_for("Tank_Ace", config::kLesta), "");
  EXPECT_EQ(nick_replacement_for("lestaone", config::kLesta), "L");
  // Only ASCII letters fold: a capital umlaut does not match its small form.
  EXPECT_EQ(nick_replacement_for("Ölf", config::kWargaming), "umlaut");
  EXPECT_EQ(nick_replacement_for("öLF", config::kWargaming), "");

  EXPECT_EQ(blocked_reason_for(7, config::kWargaming), "first");
  // Id 8 is in the list, but its empty reason gives the same answer as an id that is not listed.
  EXPECT_EQ(blocked_reason_for(8, config::kWargaming), "");
  EXPECT_EQ(blocked_reason_for(9, config::kWargaming), "");
  EXPECT_EQ(blocked_reason_for(9, config::kLesta), "lesta only");

  clear_update_info();
  EXPECT_EQ(nick_replacement_for("Tank_Ace", config::kWargaming), "");
}

TEST(UpdateNotice, LinesOnlyWhenANewerVersionExists) {
  UpdateInfo info;
  info.version = "1.8.0";
  // A version alone gives no lines; update_available decides.
  EXPECT_TRUE(update_notice_lines(info).empty());

  info.update_available = true;
  const std::wstring rule(40, L'=');
  i18n::load_language(i18n::russian);
  EXPECT_EQ(update_notice_lines(info),
            (std::vector<std::wstring>{L"", rule, L"  Доступна новая версия: v1.8.0", rule, L""}));
  // The notice speaks the player's language.
  i18n::load_language(i18n::english);
  EXPECT_EQ(update_notice_lines(info),
            (std::vector<std::wstring>{L"", rule, L"  A new version is available: v1.8.0", rule, L""}));
  i18n::load_language(i18n::russian);

  // The two bytes C3 A9 are the UTF-8 form of U+00E9, so the link line shows one character. That
  // line was absent above, while download_url was empty.
  info.download_url = "https://example.invalid/d\xC3\xA9";
  info.version = "2.0\xFF";  // malformed UTF-8 shows as a replacement character
  EXPECT_EQ(update_notice_lines(info),
            (std::vector<std::wstring>{L"", rule, L"  Доступна новая версия: v2.0\uFFFD",
                                       L"  Скачать: https://example.invalid/d\u00E9", rule, L""}));
}

}  // namespace
}  // namespace quillfen::update
