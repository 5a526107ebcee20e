// The C functions a front end uses to hand over the player's application ids and
// to learn why an export failed.
#include "quillfen/library.h"

#include "library/src/context/settings.h"

#include "test_support/environment.h"
#include "test_support/library_log_capture.h"
#include "test_support/recording_builder.h"
#include "test_support/standin_api.h"
#include "test_support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using quillfen::test::ScopedEnvironment;

// An export of a recording without players: no request is needed, but an id must
// still be configured.
int32_t export_empty_battle(const quillfen::test::TempDir& dir) {
  quillfen::test::RecordingBuilder empty;
  empty.header();
  quillfen::test::write_file(dir / "data.wotreplay", empty.bytes());
  // Both paths stay in named strings because export_players gets only raw pointers into them.
  const std::u16string input = (dir / "data.wotreplay").u16string();
  const std::u16string output = (dir / "players.json").u16string();
  return export_players(input.c_str(), output.c_str(), 0);
}

// The ids set here belong to the process, not to a context object, so the test clears them at its
// start and again at its end.
TEST(ApplicationIds, EnvironmentThenPlayerThenBuild) {
  quillfen::test::StandinApi api;
  quillfen::test::LibraryLogCapture log;
  ScopedEnvironment base("QUILLFEN_WG_API_BASE", api.base_url());
  ScopedEnvironment lesta_base("QUILLFEN_LESTA_API_BASE", api.lesta_base_url());
  api.set_valid_application_ids(R"(["from-env", "player-1"])");
  // Both variables must be absent: an id inherited from the process would win over the player's,
  // and the checks for 0 below would fail.
  ScopedEnvironment unset("QUILLFEN_WG_APPLICATION_IDS", std::nullopt);
  ScopedEnvironment unset_lesta("QUILLFEN_LESTA_APPLICATION_IDS", std::nullopt);
  // Null and empty text must mean the same; the entry function turns null into an empty text.
  set_application_ids(0, nullptr);
  set_application_ids(1, "");
  EXPECT_EQ(has_application_ids(0), 0);
  EXPECT_EQ(has_application_ids(1), 0);
  // The stray spaces are deliberate: the list read back below must hold player-1 and player-2
  // without them.
  set_application_ids(0, " player-1 , player-2");
  EXPECT_EQ(has_application_ids(0), 1);
  EXPECT_EQ(has_application_ids(1), 0) << "each publisher has its own";
  EXPECT_EQ(check_application_id(0, "player-1"), QUILLFEN_FAILURE_NONE);
  // The id to check is the argument, not a stored one, so this works although no Lesta id was set.
  EXPECT_EQ(check_application_id(1, "nope"), QUILLFEN_FAILURE_APPLICATION_ID_REFUSED);
  EXPECT_EQ(check_application_id(0, nullptr), QUILLFEN_FAILURE_NO_APPLICATION_ID);
  // The environment variable wins over the player's ids.
  {
    ScopedEnvironment from_env("QUILLFEN_WG_APPLICATION_IDS", "from-env");
    EXPECT_EQ(quillfen::context::application_ids_setting(false),
              std::vector<std::string>{"from-env"});
  }
  // With the variable gone again, the player's list is back: the environment hid it and did not
  // overwrite it.
  EXPECT_EQ(quillfen::context::application_ids_setting(false),
            (std::vector<std::string>{"player-1", "player-2"}));
  set_application_ids(0, nullptr);
  EXPECT_EQ(log.text().find("player-"), std::string::npos) << "ids never reach the log";
}

TEST(LastExportFailure, NamesTheCauseOnTheCallingThreadOnly) {
  quillfen::test::TempDir dir;
  ScopedEnvironment none("QUILLFEN_WG_APPLICATION_IDS", std::nullopt);
  set_application_ids(0, nullptr);
  // The recording needs no request, so the missing id alone makes this export fail.
  EXPECT_EQ(export_empty_battle(dir), 1);
  EXPECT_EQ(last_export_failure(), QUILLFEN_FAILURE_NO_APPLICATION_ID);

  int32_t other_thread = -1;
  std::thread([&] {
    // The ids set on this thread serve the whole process; the last export below, on the main
    // thread, succeeds with them.
    set_application_ids(0, "player-1");
    EXPECT_EQ(export_empty_battle(dir), 0);
    other_thread = last_export_failure();
  }).join();
  EXPECT_EQ(other_thread, QUILLFEN_FAILURE_NONE);
  // The success on the other thread must not replace the cause this thread recorded earlier.
  EXPECT_EQ(last_export_failure(), QUILLFEN_FAILURE_NO_APPLICATION_ID);

  // An id is set by now, so the failure comes from the three-byte file and not from a missing id.
  quillfen::test::write_file(dir / "short.wotreplay", "abc");
  const std::u16string input = (dir / "short.wotreplay").u16string();
  const std::u16string output = (dir / "out.json").u16string();
  EXPECT_EQ(export_players(input.c_str(), output.c_str(), 0), 1);
  EXPECT_EQ(last_export_failure(), QUILLFEN_FAILURE_OTHER);
  // A null path returns -1, where an export that ran and failed returns 1.
  EXPECT_EQ(export_players(nullptr, output.c_str(), 0), -1);
  EXPECT_EQ(last_export_failure(), QUILLFEN_FAILURE_OTHER);
  EXPECT_EQ(export_empty_battle(dir), 0);
  EXPECT_EQ(last_export_failure(), QUILLFEN_FAILURE_NONE);
  set_application_ids(0, nullptr);
}

}  // namespace
