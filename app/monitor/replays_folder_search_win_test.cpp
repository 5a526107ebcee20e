// The searches on the real (Wine) machine, with the variables they read set in this
// process and folders made in a temporary folder.
#include "app/monitor/replays_folder_search.h"

#include "test_support/environment.h"
#include "test_support/temp_dir.h"

#include <gtest/gtest.h>

namespace quillfen::monitor {
namespace {

namespace fs = std::filesystem;

// u8string yields char8_t, which does not convert to std::string by itself, so the bytes are
// copied one by one.
std::string utf8(const fs::path& path) {
  const std::u8string bytes = path.u8string();
  return std::string(bytes.begin(), bytes.end());
}

TEST(ReplaysSearchOnThisMachine, InputsComeFromTheProcessEnvironment) {
  test::TempDir temp;
  // A Cyrillic name shows that the variable reaches the path without losing characters.
  test::ScopedEnvironment user("USERNAME", "Тестер");
  test::ScopedEnvironment profile("USERPROFILE", utf8(temp / "profile"));
  test::ScopedEnvironment onedrive("OneDrive", std::nullopt);

  const ReplaysSearchInputs in = current_search_inputs();
  // This name comes from the system, not from USERNAME, so the test can only ask that there is
  // one.
  ASSERT_TRUE(in.user_name.has_value());
  EXPECT_FALSE(in.user_name->empty());
  EXPECT_EQ(in.env_username, fs::path(L"Тестер"));
  EXPECT_EQ(in.env_userprofile, temp / "profile");
  EXPECT_FALSE(in.env_onedrive.has_value());
  EXPECT_TRUE(in.documents.has_value());
  EXPECT_EQ(in.users_root, fs::path(L"C:\\Users"));
}

TEST(ReplaysSearchOnThisMachine, EachSearchFindsTheFolderItsVariablesLeadTo) {
  test::TempDir temp;
  const fs::path profile = temp / "profile";
  test::ScopedEnvironment user("USERNAME", "quillfen-nobody");
  test::ScopedEnvironment profile_var("USERPROFILE", utf8(profile));
  test::ScopedEnvironment local("LOCALAPPDATA", utf8(temp / "local"));
  test::ScopedEnvironment onedrive("OneDrive", utf8(temp / "OneDrive"));

  // Earlier candidates (the logged-on user's own folders) must not exist on this
  // machine for the later ones to be reached.
  const ReplaysSearchInputs in = current_search_inputs();
  // Both lists have a front: the fixed folders always fill the first, and OneDrive set above fills
  // the second.
  if (!first_existing_directory({wg_replays_candidates(in).front()}).empty() ||
      !first_existing_directory({lesta_replays_candidates(in).front()}).empty()) {
    GTEST_SKIP() << "this prefix already holds a game's replays folder";
  }

  const fs::path wg = profile / "AppData" / "Local" / "wotblitz" / "DAVAProject" / "replays";
  const fs::path store = temp / "local" / "Packages" / "Game.Pkg_1" / "LocalState" /
                         "DAVAProject" / "replays";
  const fs::path lesta = temp / "OneDrive" / "Documents" / "TanksBlitz" / "replays";
  // The wg search has no such check: it also looks in the real users root and fixed folders, which
  // this test does not control.
  EXPECT_EQ(find_store_replays_dir(), fs::path());
  EXPECT_EQ(find_lesta_replays_dir(), fs::path());
  fs::create_directories(wg);
  fs::create_directories(store);
  fs::create_directories(lesta);
  // USERPROFILE is tried before the users listing and the fixed folders, so a game folder there
  // cannot win.
  EXPECT_EQ(find_wg_replays_dir(), wg);
  // Making wg created AppData\Local under the profile but no Packages folder, so the store search
  // gets its candidate from LOCALAPPDATA.
  EXPECT_EQ(find_store_replays_dir(), store);
  EXPECT_EQ(find_lesta_replays_dir(), lesta);
}

}  // namespace
}  // namespace quillfen::monitor
