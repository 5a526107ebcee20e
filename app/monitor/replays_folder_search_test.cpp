/*
 * Checks the order of the candidates and the choice among them on a made-up machine inside a
 * temporary folder. Each test fills in only the inputs it needs, makes some of the folders and
 * compares paths. The tails are spelled out again here, so the expected paths do not come from the
 * code under test.
 */
#include "app/monitor/replays_folder_search.h"

#include "test_support/temp_dir.h"

#include <gtest/gtest.h>

namespace quillfen::monitor {
namespace {

namespace fs = std::filesystem;

fs::path wg_tail(const fs::path& base) {
  return base / "AppData" / "Local" / "wotblitz" / "DAVAProject" / "replays";
}
fs::path store_tail(const fs::path& base) { return base / "LocalState" / "DAVAProject" / "replays"; }
fs::path lesta_tail(const fs::path& base) { return base / "TanksBlitz" / "replays"; }

// A machine in a temporary folder: a users root with one user, and the fixed folders.
struct Machine {
  test::TempDir temp;
  ReplaysSearchInputs in;
  // Replaces the defaults on drives C and D, so that folders of the real machine cannot affect a
  // result.
  Machine() {
    in.users_root = temp / "Users";
    fs::create_directories(in.users_root / "alice");
    in.fixed_wg_folders = {temp / "C_Games" / "replays", temp / "D_Games" / "replays"};
  }
  // Creates missing parents too and hands the path back, so a folder can be made and named in one
  // expression.
  fs::path make(const fs::path& dir) {
    fs::create_directories(dir);
    return dir;
  }
};

TEST(WgReplaysSearch, CandidatesInOrderFromEverySource) {
  Machine m;
  m.in.user_name = L"alice";
  m.in.env_username = fs::path("bob");
  m.in.env_userprofile = m.temp / "profile";
  // alice comes twice, from user_name and from the listing of the users root. bob has no folder at
  // all, which shows that named sources are added unchecked.
  const std::vector<fs::path> expected{
      wg_tail(m.in.users_root / "alice"), wg_tail(m.in.users_root / "bob"),
      wg_tail(m.temp / "profile"), wg_tail(m.in.users_root / "alice"),
      m.in.fixed_wg_folders[0], m.in.fixed_wg_folders[1]};
  EXPECT_EQ(wg_replays_candidates(m.in), expected);

  // Unset sources and a missing users root add nothing.
  ReplaysSearchInputs bare;
  bare.users_root = m.temp / "no-such-folder";
  bare.fixed_wg_folders = {m.temp / "fixed"};
  EXPECT_EQ(wg_replays_candidates(bare), std::vector<fs::path>{m.temp / "fixed"});
}

TEST(WgReplaysSearch, UsersOwnFolderBeatsFixedFolderAndFilesAreSkipped) {
  Machine m;
  m.in.user_name = L"alice";
  m.make(m.in.fixed_wg_folders[0]);
  // alice's own folder does not exist yet, so the search falls through to the fixed one.
  EXPECT_EQ(first_existing_directory(wg_replays_candidates(m.in)), m.in.fixed_wg_folders[0]);

  const fs::path own = wg_tail(m.in.users_root / "alice");
  fs::create_directories(own.parent_path());
  // A regular file now stands at the preferred path; it must be passed over, not end the search.
  test::write_file(own, "a file, not a folder");
  EXPECT_EQ(first_existing_directory(wg_replays_candidates(m.in)), m.in.fixed_wg_folders[0]);

  // The file has to go first, as a directory cannot be created under a name already taken by a
  // file.
  fs::remove(own);
  m.make(own);
  EXPECT_EQ(first_existing_directory(wg_replays_candidates(m.in)), own);
}

TEST(WgReplaysSearch, AnyUserFolderIsFoundThroughTheListing) {
  Machine m;
  m.in.user_name = L"nobody";
  const fs::path carol = m.make(wg_tail(m.in.users_root / "carol"));
  // A file in the users root must give no candidate. nobody has no folder and alice's lacks the
  // tail, so only the listing leads to carol.
  test::write_file(m.in.users_root / "desktop.ini", "");
  EXPECT_EQ(first_existing_directory(wg_replays_candidates(m.in)), carol);
}

TEST(StoreReplaysSearch, FirstPackageWithTheTailWinsAndProfileComesFirst) {
  Machine m;
  const fs::path local = m.temp / "profile" / "AppData" / "Local";
  m.in.env_userprofile = m.temp / "profile";
  m.in.env_localappdata = local;
  m.make(local / "Packages" / "SomeOtherApp");
  const fs::path game = m.make(store_tail(local / "Packages" / "Any.Name_123"));
  test::write_file(local / "Packages" / "stray.txt", "");

  // Both variables lead to the same Packages folder: its entries appear twice,
  // the USERPROFILE ones first.
  const std::vector<fs::path> candidates = store_replays_candidates(m.in);
  // Two packages seen through two variables make 4; stray.txt adds none.
  ASSERT_EQ(candidates.size(), 4u);
  EXPECT_EQ(first_existing_directory(candidates), game);

  ReplaysSearchInputs only_local;
  only_local.env_localappdata = local;
  EXPECT_EQ(first_existing_directory(store_replays_candidates(only_local)), game);
  EXPECT_TRUE(store_replays_candidates(ReplaysSearchInputs{}).empty());
}

TEST(LestaReplaysSearch, DocumentsThenOneDriveThenProfile) {
  Machine m;
  m.in.documents = m.temp / "Docs";
  m.in.env_onedrive = m.temp / "OneDrive";
  m.in.env_userprofile = m.temp / "profile";
  const std::vector<fs::path> expected{lesta_tail(m.temp / "Docs"),
                                       lesta_tail(m.temp / "OneDrive" / "Documents"),
                                       lesta_tail(m.temp / "profile" / "Documents")};
  EXPECT_EQ(lesta_replays_candidates(m.in), expected);

  EXPECT_EQ(first_existing_directory(expected), fs::path());
  // The less preferred folder is made first, so the result shows that list order decides, not
  // creation order.
  m.make(expected[2]);
  m.make(expected[1]);
  EXPECT_EQ(first_existing_directory(expected), expected[1]);
}

}  // namespace
}  // namespace quillfen::monitor
