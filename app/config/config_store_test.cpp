#include "app/config/config_store.h"

#include "app/paths/paths.h"
#include "app/minjson/parse.h"
#include "test_support/local_app_data.h"
#include "test_support/temp_dir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

namespace quillfen::config {
namespace {

// The program's own application folder (test_support/local_app_data.h).
[[maybe_unused]] ::testing::Environment* const registered =
    ::testing::AddGlobalTestEnvironment(new test::LocalAppDataEnvironment);


namespace fs = std::filesystem;
using test::read_file;
using test::write_file;

// A failed parse is recorded but does not stop the test; the caller then gets a default value.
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
    // Without this the no-file case would find the previous case's content.
    fs::remove(file);
    if (c.content != nullptr) write_file(file, c.content);
    EXPECT_EQ(read_config_string(file, "sort_mode"), c.sort_mode)
        << (c.content ? c.content : "(no file)");
  }
}

TEST(ConfigWrite, KeepsEveryOtherMemberAndReplacesOnlyItsOwn) {
  test::TempDir dir;
  const fs::path file = dir / "config.json";
  // Here sort_mode starts as a number, so the write below also changes its kind.
  write_file(file, R"({"lang":"uk","sort_mode":3,"future_key":{"a":[1,true,null]},)"
                   R"("overlay_positions":{"opacity":0.5,"left":{"x":1,"y":2}}})");

  ASSERT_TRUE(write_config_string(file, "sort_mode", "1"));
  ASSERT_TRUE(write_overlay_member(file, "scale", minjson::Value(1.5)));

  const minjson::Value root = parsed(file);
  EXPECT_EQ(*root.find_string("lang"), "uk");
  EXPECT_EQ(*root.find_string("sort_mode"), "1");
  EXPECT_EQ(*root.find("future_key"), *minjson::parse(R"({"a":[1,true,null]})"));
  // Both sides are parsed values, so the file's spacing plays no part in the comparison.
  EXPECT_EQ(*root.find("overlay_positions"),
            *minjson::parse(R"({"opacity":0.5,"scale":1.5,"left":{"x":1,"y":2}})"));
  EXPECT_FALSE(fs::exists(dir / "config.json.tmp"));
}

// Every writer of the program, as it calls the store: the language menu, an opacity
// hotkey, a drag of the allies window and the application-id prompt.
struct Writer {
  const char* name;
  bool (*write)(const fs::path&);
  const char* member;  // the root member it changes
};
const Writer writers[] = {
    {"language", [](const fs::path& f) { return write_config_string(f, "lang", "ru"); }, "lang"},
    {"opacity",
     [](const fs::path& f) {
       // Widening 0.84f gives about 0.83999997, not 0.84, so the store is handed a double with a
       // long decimal expansion.
       return write_overlay_member(f, "opacity", minjson::Value(static_cast<double>(0.84f)));
     },
     "overlay_positions"},
    {"drag",
     [](const fs::path& f) {
       minjson::Value at(minjson::Object{});
       at.set("x", minjson::Value(300.0));
       at.set("y", minjson::Value(40.0));
       return write_overlay_member(f, "left", std::move(at));
     },
     "overlay_positions"},
    {"application id",
     [](const fs::path& f) { return write_config_string(f, "wg_application_ids", "0123abcd"); },
     "wg_application_ids"},
};

// Serves three ways: behind a byte order mark as a valid file, cut short as a broken one, and
// parsed as the reference for what must survive.
const char* const full_settings =
    R"({"lang":"uk","wg_region":"na","sort_mode":"2","max_nick_chars":"12",)"
    R"("display_fields":"1101101","font_style":"normal","wg_application_ids":"feed",)"
    R"("streamer_mode":"on","overlay_positions":{"opacity":0.5,"scale":1.25,)"
    R"("left":{"x":10,"y":20},"right":{"x":1900,"y":20}}})";

TEST(ConfigWrite, ValidFilesKeepEveryMemberAndUnreadableOnesKeepTheirBytes) {
  test::TempDir dir;
  const fs::path file = dir / "config.json";
  // As a number this is about 7.8e399, beyond the largest double, about 1.8e308.
  const std::string four_hundred_digits(400, '7');
  struct Case {
    const char* name;
    std::string content;
    bool readable;
  };
  // Seven contents by four writers make 28 runs. The cut at 120 characters falls just after the
  // opening quote and "wg" of "wg_application_ids", inside a member name.
  const Case cases[] = {
      {"byte order mark", "\xEF\xBB\xBF" + std::string(full_settings), true},
      {"empty", "", true},
      {"exponent", R"({"lang":"en","overlay_positions":{"opacity":1e0}})", false},
      {"400 digits", R"({"lang":"en","overlay_positions":{"scale":)" + four_hundred_digits + "}}",
       false},
      {"trailing comma", R"({"lang":"en","sort_mode":"1",})", false},
      {"cut off", std::string(full_settings).substr(0, 120), false},
      {"array root", R"(["lang","en"])", false},
  };
  const minjson::Value original = *minjson::parse(full_settings);
  for (const Case& c : cases) {
    for (const Writer& writer : writers) {
      SCOPED_TRACE(std::string(c.name) + " x " + writer.name);
      // Written anew for each writer, so that no writer starts from another's output.
      write_file(file, c.content);
      EXPECT_EQ(writer.write(file), c.readable);
      if (!c.readable) {
        EXPECT_EQ(read_file(file), c.content);
        continue;
      }
      // An empty file has no members to preserve; only the writer's own must appear.
      if (c.content.empty()) {
        EXPECT_TRUE(parsed(file).find(writer.member) != nullptr);
        continue;
      }
      const minjson::Value root = parsed(file);
      for (const auto& [key, value] : original.as_object()) {
        // The writer's own member is meant to differ. overlay_positions is still examined, because
        // its inner members must survive a write to one of them.
        if (key == writer.member && key != "overlay_positions") continue;
        // Checked before the dereferences below, so a lost member is reported by name and the
        // remaining ones are still compared.
        if (root.find(key) == nullptr) {
          ADD_FAILURE() << "lost " << key;
          continue;
        }
        if (key != "overlay_positions") {
          EXPECT_EQ(*root.find(key), value) << key;
          continue;
        }
        // The overlay's writers change one member of the object and keep the rest.
        for (const auto& [inner, inner_value] : value.as_object()) {
          // The std::string makes this compare text rather than pointers. For the language and
          // application id writers neither half holds, so all four inner members must be
          // unchanged.
          const bool changed = (writer.name == std::string("opacity") && inner == "opacity") ||
                               (writer.name == std::string("drag") && inner == "left");
          const minjson::Value* kept = root.find(key)->find(inner);
          if (!changed) {
            EXPECT_TRUE(kept != nullptr && *kept == inner_value) << inner;
          }
        }
      }
    }
  }
}

TEST(ConfigStart, AnUnreadableFileIsKeptAsideAndTheRunStartsWithDefaults) {
  test::TempDir dir;
  const fs::path file = dir / "config.json";
  const std::string broken = R"({"lang":"en","overlay_positions":{"opacity":1e0}})";
  write_file(file, broken);

  EXPECT_EQ(keep_unreadable_config(file, "2026-12-15"), dir / "config.broken-2026-12-15.json");
  EXPECT_EQ(read_file(dir / "config.broken-2026-12-15.json"), broken);
  // The old name has to be free: the next write would refuse to replace an unreadable file, but
  // creates a missing one.
  EXPECT_FALSE(fs::exists(file));
  ASSERT_TRUE(write_config_string(file, "lang", "uk"));  // a fresh file from the defaults

  // A second broken file the same day does not replace the first copy.
  write_file(file, "{,");
  EXPECT_EQ(keep_unreadable_config(file, "2026-12-15"), dir / "config.broken-2026-12-15-2.json");
  EXPECT_EQ(read_file(dir / "config.broken-2026-12-15.json"), broken);
  EXPECT_EQ(read_file(dir / "config.broken-2026-12-15-2.json"), "{,");

  // Readable, empty and missing files stay where they are.
  for (const char* content : {"\xEF\xBB\xBF{\"lang\":\"en\"}", "", static_cast<const char*>(nullptr)}) {
    fs::remove(file);
    if (content != nullptr) write_file(file, content);
    EXPECT_EQ(keep_unreadable_config(file, "2026-12-16"), std::nullopt);
    // Nothing was moved, so the file exists exactly when this pass wrote one.
    EXPECT_EQ(fs::exists(file), content != nullptr);
  }
  EXPECT_EQ(read_config_string(file, "lang"), std::nullopt);  // the empty one reads as no settings
}

TEST(ConfigWrite, AMemberOfTheWrongKindIsReplaced) {
  test::TempDir dir;
  const fs::path file = dir / "config.json";
  write_file(file, R"({"overlay_positions":"corrupt"})");
  ASSERT_TRUE(write_overlay_member(file, "opacity", minjson::Value(0.75)));
  // Pins the exact output: two spaces per level, six decimals for 0.75, and no newline at the end.
  EXPECT_EQ(read_file(file), R"({
  "overlay_positions": {
    "opacity": 0.750000
  }
})");
}

TEST(ConfigWrite, FailsQuietlyWhenTheFolderIsMissing) {
  test::TempDir dir;
  EXPECT_FALSE(write_config_string(dir / "missing" / "config.json", "lang", "en"));
  // The store must not create the folder on its way to failing.
  EXPECT_FALSE(fs::exists(dir / "missing"));
}

TEST(ConfigStore, DefaultFileIsInTheApplicationFolder) {
  fs::remove(paths::config_path());
  EXPECT_FALSE(has_language_setting());
  ASSERT_TRUE(write_config_string("lang", ""));
  EXPECT_TRUE(has_language_setting());  // any string counts
  ASSERT_TRUE(write_config_string("sort_mode", "1"));
  ASSERT_TRUE(write_overlay_member("right", minjson::Value(minjson::Object{})));
  EXPECT_EQ(read_config_string("sort_mode"), "1");
  const std::optional<minjson::Value> root = read_config_root();
  ASSERT_TRUE(root.has_value());
  EXPECT_EQ(root->as_object().size(), 3u);
  EXPECT_TRUE(fs::exists(paths::app_data_dir() / "config.json"));

  write_file(paths::config_path(), R"({"lang":3})");
  EXPECT_FALSE(has_language_setting());
}

TEST(ConfigStore, ConcurrentWritersLoseNothingAndReadersAlwaysSeeAWholeFile) {
  test::TempDir dir;
  const fs::path file = dir / "config.json";
  // The file must exist before the reader starts, since a missing file would count as a failed
  // read.
  ASSERT_TRUE(write_config_string(file, "lang", "en"));
  constexpr int rounds = 100;
  std::atomic<bool> writing{true};
  std::atomic<int> failed_reads{0};

  // Reads without pause until the writers are done; a half-written or briefly absent file would
  // raise the count.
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
  // Cleared only after both writers are joined, so reads overlap all the writing, and before the
  // reader is joined, whose loop would otherwise never end.
  writing = false;
  reader.join();

  EXPECT_EQ(failed_reads.load(), 0);
  const minjson::Value root = parsed(file);
  // Each member is written by one thread only, so its final value is that of the last round, 99,
  // however the threads interleave. A lost update could leave an older value or no member.
  EXPECT_EQ(*root.find_string("max_nick_chars"), std::to_string(rounds - 1));
  EXPECT_EQ(*root.find_string("display_fields"), std::to_string(rounds - 1));
  EXPECT_EQ(root.find("overlay_positions")->find_number("opacity"), rounds - 1.0);
}

}  // namespace
}  // namespace quillfen::config
