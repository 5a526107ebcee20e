#include "app/config/config_store.h"

#include "app/config/paths.h"
#include "app/minjson/parse.h"
#include "test_support/temp_dir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

namespace quillfen::config {
namespace {

namespace fs = std::filesystem;
using test::read_file;
using test::write_file;

minjson::Value parsed(const fs::path& file) {
  std::optional<minjson::Value> root = minjson::parse(read_file(file));
  EXPECT_TRUE(root.has_value());
  return root.value_or(minjson::Value());
}

TEST(ConfigRead, YieldsOnlyStringMembersOfAnObjectRoot) {
  test::TempDir dir;
  const fs::path file = dir / "config.json";
  struct Case {
    const char* content;  // nullptr: no file
    std::optional<std::string> sort_mode;
  };
  const Case cases[] = {
      {nullptr, std::nullopt},
      {"", std::nullopt},
      {"not json", std::nullopt},
      {R"(["sort_mode"])", std::nullopt},
      {R"({"sort_mode":3})", std::nullopt},  // a number where a string belongs
      {R"({"sort_mode":null})", std::nullopt},
      {R"({"lang":"en"})", std::nullopt},
      {R"({"sort_mode":"3"})", "3"},
      {R"({"sort_mode":"7"} trailing words)", "7"},
      {R"({"sort_mode":"\u0441"})", "\xD1\x81"},
  };
  for (const Case& c : cases) {
    fs::remove(file);
    if (c.content != nullptr) write_file(file, c.content);
    EXPECT_EQ(read_config_string(file, "sort_mode"), c.sort_mode)
        << (c.content ? c.content : "(no file)");
  }
}

TEST(ConfigWrite, KeepsEveryOtherMemberAndReplacesOnlyItsOwn) {
  test::TempDir dir;
  const fs::path file = dir / "config.json";
  write_file(file, R"({"lang":"uk","sort_mode":3,"future_key":{"a":[1,true,null]},)"
                   R"("overlay_positions":{"opacity":0.5,"left":{"x":1,"y":2}}})");

  ASSERT_TRUE(write_config_string(file, "sort_mode", "1"));
  ASSERT_TRUE(write_overlay_member(file, "scale", minjson::Value(1.5)));

  const minjson::Value root = parsed(file);
  EXPECT_EQ(*root.find_string("lang"), "uk");
  EXPECT_EQ(*root.find_string("sort_mode"), "1");
  EXPECT_EQ(*root.find("future_key"), *minjson::parse(R"({"a":[1,true,null]})"));
  EXPECT_EQ(*root.find("overlay_positions"),
            *minjson::parse(R"({"opacity":0.5,"scale":1.5,"left":{"x":1,"y":2}})"));
  EXPECT_FALSE(fs::exists(dir / "config.json.tmp"));
}

TEST(ConfigWrite, AFileThatIsNotAnObjectIsReplacedWhole) {
  test::TempDir dir;
  const fs::path file = dir / "config.json";
  for (const char* content : {R"(["lang","en"])", "{broken", "\"text\""}) {
    write_file(file, content);
    ASSERT_TRUE(write_config_string(file, "font_style", "normal"));
    EXPECT_EQ(read_file(file), R"({
  "font_style": "normal"
})") << content;
  }

  write_file(file, R"({"overlay_positions":"corrupt"})");
  ASSERT_TRUE(write_overlay_member(file, "opacity", minjson::Value(0.75)));
  EXPECT_EQ(read_file(file), R"({
  "overlay_positions": {
    "opacity": 0.750000
  }
})");
}

TEST(ConfigWrite, FailsQuietlyWhenTheFolderIsMissing) {
  test::TempDir dir;
  EXPECT_FALSE(write_config_string(dir / "missing" / "config.json", "lang", "en"));
  EXPECT_FALSE(fs::exists(dir / "missing"));
}

TEST(ConfigStore, DefaultFileIsInTheApplicationFolder) {
  fs::remove(config_path());
  EXPECT_FALSE(has_language_setting());
  ASSERT_TRUE(write_config_string("lang", ""));
  EXPECT_TRUE(has_language_setting());  // any string counts
  ASSERT_TRUE(write_config_string("sort_mode", "1"));
  ASSERT_TRUE(write_overlay_member("right", minjson::Value(minjson::Object{})));
  EXPECT_EQ(read_config_string("sort_mode"), "1");
  const std::optional<minjson::Value> root = read_config_root();
  ASSERT_TRUE(root.has_value());
  EXPECT_EQ(root->as_object().size(), 3u);
  EXPECT_TRUE(fs::exists(app_data_dir() / "config.json"));

  write_file(config_path(), R"({"lang":3})");
  EXPECT_FALSE(has_language_setting());
}

TEST(ConfigStore, ConcurrentWritersLoseNothingAndReadersAlwaysSeeAWholeFile) {
  test::TempDir dir;
  const fs::path file = dir / "config.json";
  ASSERT_TRUE(write_config_string(file, "lang", "en"));
  constexpr int rounds = 100;
  std::atomic<bool> writing{true};
  std::atomic<int> failed_reads{0};

  std::thread reader([&] {
    while (writing) {
      if (!read_config_root(file)) ++failed_reads;
    }
  });
  std::thread menus([&] {
    for (int i = 0; i < rounds; ++i) {
      (void)write_config_string(file, "max_nick_chars", std::to_string(i));
    }
  });
  std::thread overlay([&] {
    for (int i = 0; i < rounds; ++i) {
      (void)write_overlay_member(file, "opacity", minjson::Value(static_cast<double>(i)));
      (void)write_config_string(file, "display_fields", std::to_string(i));
    }
  });
  menus.join();
  overlay.join();
  writing = false;
  reader.join();

  EXPECT_EQ(failed_reads.load(), 0);
  const minjson::Value root = parsed(file);
  EXPECT_EQ(*root.find_string("max_nick_chars"), std::to_string(rounds - 1));
  EXPECT_EQ(*root.find_string("display_fields"), std::to_string(rounds - 1));
  EXPECT_EQ(root.find("overlay_positions")->find_number("opacity"), rounds - 1.0);
}

}  // namespace
}  // namespace quillfen::config
