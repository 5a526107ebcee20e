/*
 * Checks the store functions through real files in a temporary folder, reading results back with
 * read_config_root. One test walks a single file through missing, valid, non-JSON and wrongly
 * typed contents; the other has two threads write to the same file at once.
 */
#include "app/overlay/overlay_config_store.h"

#include <gtest/gtest.h>

#include <thread>

#include "test_support/temp_dir.h"

namespace quillfen::overlay {
namespace {
using quillfen::test::read_file;
using quillfen::test::TempDir;
using quillfen::test::write_file;

TEST(OverlayConfigStore, KeepsOtherMembersAndReplacesBrokenFiles) {
  TempDir dir;
  const auto path = dir / "config.json";
  EXPECT_FALSE(read_config_root(path));
  store_overlay_member(path, "opacity", minjson::Value(0.5));
  store_config_string(path, "sort_mode", "3");
  write_file(dir / "other.json", "");
  store_overlay_member(path, "left", minjson::Value(minjson::Object{{"x", 1.0}, {"y", 2.0}}));
  auto root = read_config_root(path);
  ASSERT_TRUE(root && root->is_object());
  EXPECT_EQ(*root->find_string("sort_mode"), "3");
  const minjson::Value* positions = root->find("overlay_positions");
  ASSERT_TRUE(positions);
  EXPECT_EQ(positions->find_number("opacity"), 0.5);
  EXPECT_EQ(positions->find("left")->find_number("y"), 2.0);
  // A successful store has renamed its temporary file away, so none may remain.
  EXPECT_FALSE(std::filesystem::exists(dir / "config.json.tmp"));

  write_file(path, "not json");
  store_config_string(path, "lang", "en");
  root = read_config_root(path);
  ASSERT_TRUE(root && root->is_object());
  // The unparsable text is dropped whole, leaving "lang" as the single member.
  EXPECT_EQ(root->as_object().size(), 1u);

  // overlay_positions of another type is rebuilt as an object.
  write_file(path, R"({"overlay_positions": 5, "keep": "me"})");
  store_overlay_member(path, "scale", minjson::Value(1.5));
  root = read_config_root(path);
  EXPECT_EQ(root->find("overlay_positions")->find_number("scale"), 1.5);
  EXPECT_EQ(*root->find_string("keep"), "me");
}

// Each store rewrites the entire file, so two overlapping cycles would start from the same root
// and the later one would erase the other's member.
TEST(OverlayConfigStore, ConcurrentWritersLoseNothing) {
  TempDir dir;
  const auto path = dir / "config.json";
  std::thread a([&] {
    for (int i = 0; i < 50; ++i) store_config_string(path, "a" + std::to_string(i), "x");
  });
  std::thread b([&] {
    for (int i = 0; i < 50; ++i) store_overlay_member(path, "b" + std::to_string(i), 1.0);
  });
  a.join();
  b.join();
  const auto root = read_config_root(path);
  ASSERT_TRUE(root);
  // Fifty "a" strings plus the one "overlay_positions" object make 51 root members.
  EXPECT_EQ(root->as_object().size(), 51u);
  EXPECT_EQ(root->find("overlay_positions")->as_object().size(), 50u);
}

}  // namespace
}  // namespace quillfen::overlay
