// The C functions a front end uses to make contexts, hand over the player's
// application ids and learn why an export failed.
#include "quillfen/library.h"

#include "test_support/environment.h"
#include "test_support/library_context.h"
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
using quillfen::context::ContextHandle;
using quillfen::test::ScopedEnvironment;

// An export of a recording without players: no request is needed, but an id must
// still be configured.
int32_t export_empty_battle(quillfen_context* context, const quillfen::test::TempDir& dir) {
  quillfen::test::RecordingBuilder empty;
  empty.header();
  quillfen::test::write_file(dir / "data.wotreplay", empty.bytes());
  // Both paths stay in named strings because quillfen_export gets only raw pointers into them.
  const std::u16string input = (dir / "data.wotreplay").u16string();
  const std::u16string output = (dir / "players.json").u16string();
  return quillfen_export(context, input.c_str(), output.c_str(), nullptr);
}

// The front end says tester marks are off exactly when the context will load no
// tank list from a base.
TEST(ContextFromEnvironment, TesterMarksNeedATankListBase) {
  // A lone slash counts as no base at all, while a real address counts with or without its closing
  // slash.
  const struct {
    const char* base;
    int32_t available;
  } cases[] = {
      {"", 0},
      {"/", 0},
      {"http://127.0.0.1:8765/tanks", 1},
      {"http://127.0.0.1:8765/tanks/", 1},
  };
  for (const auto& c : cases) {
    // The variable has to be set before the next line, since making the context is what reads it.
    ScopedEnvironment base("QUILLFEN_TANKS_DB_BASE", std::string(c.base));
    ContextHandle context(quillfen_context_from_environment(QUILLFEN_PUBLISHER_WARGAMING));
    EXPECT_EQ(quillfen_tester_marks_available(context.get()), c.available) << '"' << c.base << '"';
  }
  EXPECT_EQ(quillfen_tester_marks_available(nullptr), 0);
}

// The environment is read when a context is made, and only then; its ids win
// over the player's, which win over the build's.
TEST(ContextFromEnvironment, ReadsTheSettingsOnceAndItsIdsWinOverThePlayers) {
  quillfen::test::StandinApi api;
  quillfen::test::LibraryLogCapture log;
  api.set_valid_application_ids(R"(["from-env", "player-1"])");
  // Declared outside the block so that the contexts outlive the variables they were made from.
  ContextHandle wg;
  ContextHandle lesta;
  {
    ScopedEnvironment base("QUILLFEN_WG_API_BASE", api.base_url());
    ScopedEnvironment lesta_base("QUILLFEN_LESTA_API_BASE", api.lesta_base_url());
    // Without this, an id from the process's own environment would be read into the context and
    // win over the ones set below.
    ScopedEnvironment unset("QUILLFEN_WG_APPLICATION_IDS", std::nullopt);
    ScopedEnvironment unset_lesta("QUILLFEN_LESTA_APPLICATION_IDS", std::nullopt);
    wg.reset(quillfen_context_from_environment(QUILLFEN_PUBLISHER_WARGAMING));
    lesta.reset(quillfen_context_from_environment(QUILLFEN_PUBLISHER_LESTA));
  }
  // These two stop the test at once, because the handles are dereferenced further down.
  ASSERT_NE(wg, nullptr);
  ASSERT_NE(lesta, nullptr);
  EXPECT_EQ(quillfen_context_publisher(wg.get()), QUILLFEN_PUBLISHER_WARGAMING);
  EXPECT_EQ(quillfen_context_publisher(lesta.get()), QUILLFEN_PUBLISHER_LESTA);
  EXPECT_EQ(quillfen_context_from_environment(2), nullptr) << "no such publisher";
  // application_ids falls back to the build's list, so 0 here also shows that this list is empty.
  EXPECT_EQ(quillfen_has_application_ids(wg.get()), 0);
  EXPECT_EQ(quillfen_has_application_ids(lesta.get()), 0);
  quillfen_set_application_ids(wg.get(), " player-1 , player-2");
  EXPECT_EQ(quillfen_has_application_ids(wg.get()), 1);
  EXPECT_EQ(quillfen_has_application_ids(lesta.get()), 0) << "each context has its own";
  // The API bases were read when the contexts were made, not now.
  EXPECT_EQ(quillfen_check_application_id(wg.get(), "player-1"), QUILLFEN_FAILURE_NONE);
  EXPECT_EQ(quillfen_check_application_id(lesta.get(), "nope"),
            QUILLFEN_FAILURE_APPLICATION_ID_REFUSED);
  // A null id is answered before any request is made, even though this context has ids.
  EXPECT_EQ(quillfen_check_application_id(wg.get(), nullptr), QUILLFEN_FAILURE_NO_APPLICATION_ID);
  // The text was " player-1 , player-2"; the spaces around the comma are gone from the list.
  EXPECT_EQ(wg->context.application_ids(), (std::vector<std::string>{"player-1", "player-2"}));
  {
    ScopedEnvironment from_env("QUILLFEN_WG_APPLICATION_IDS", "from-env");
    EXPECT_EQ(wg->context.application_ids(), (std::vector<std::string>{"player-1", "player-2"}))
        << "a variable set later changes nothing";
    // Made while the variable is set, so this context holds from-env, and the player-1 it gets
    // next is stored but not returned.
    const ContextHandle later(quillfen_context_from_environment(QUILLFEN_PUBLISHER_WARGAMING));
    quillfen_set_application_ids(later.get(), "player-1");
    EXPECT_EQ(later->context.application_ids(), std::vector<std::string>{"from-env"});
  }
  // Null is stored as an empty text, which forgets the player's ids.
  quillfen_set_application_ids(wg.get(), nullptr);
  EXPECT_EQ(quillfen_has_application_ids(wg.get()), 0);
  EXPECT_EQ(log.text().find("player-"), std::string::npos) << "ids never reach the log";

  // A null context is refused everywhere, without a crash.
  quillfen_set_application_ids(nullptr, "x");
  quillfen_set_region(nullptr, "na");
  EXPECT_EQ(quillfen_has_application_ids(nullptr), 0);
  // The context is looked at before the id, so the cause is OTHER whatever the id is.
  EXPECT_EQ(quillfen_check_application_id(nullptr, "x"), QUILLFEN_FAILURE_OTHER);
  // 0 and 1 are publisher numbers, so -1 cannot be mistaken for one.
  EXPECT_EQ(quillfen_context_publisher(nullptr), -1);
  quillfen_context_free(nullptr);
}

TEST(LastExportFailure, NamesTheCauseOnTheCallingThreadOnly) {
  quillfen::test::TempDir dir;
  // The empty settings give the context no application id, which the first export below depends
  // on.
  const ContextHandle context =
      quillfen::test::make_test_context(quillfen::publisher_api::wargaming(), {});
  // A recording without players needs no request, so only the missing id can fail this export.
  EXPECT_EQ(export_empty_battle(context.get(), dir), 1);
  EXPECT_EQ(quillfen_last_export_failure(), QUILLFEN_FAILURE_NO_APPLICATION_ID);

  int32_t other_thread = -1;
  std::thread([&] {
    // The ids belong to the context and are seen from both threads, whereas the last failure is
    // kept per thread.
    quillfen_set_application_ids(context.get(), "player-1");
    EXPECT_EQ(export_empty_battle(context.get(), dir), 0);
    other_thread = quillfen_last_export_failure();
  }).join();
  EXPECT_EQ(other_thread, QUILLFEN_FAILURE_NONE);
  // This thread still sees its own failure, although the same context has since exported
  // successfully elsewhere.
  EXPECT_EQ(quillfen_last_export_failure(), QUILLFEN_FAILURE_NO_APPLICATION_ID);

  // The context has an id by now, so the cause is the three-byte file: OTHER, not a missing id.
  quillfen::test::write_file(dir / "short.wotreplay", "abc");
  const std::u16string input = (dir / "short.wotreplay").u16string();
  const std::u16string output = (dir / "out.json").u16string();
  EXPECT_EQ(quillfen_export(context.get(), input.c_str(), output.c_str(), nullptr), 1);
  EXPECT_EQ(quillfen_last_export_failure(), QUILLFEN_FAILURE_OTHER);
  // A null path returns -1, where an export that ran and failed returns 1.
  EXPECT_EQ(quillfen_export(context.get(), nullptr, output.c_str(), nullptr), -1);
  EXPECT_EQ(quillfen_last_export_failure(), QUILLFEN_FAILURE_OTHER);
  // A success resets the cause, so an old failure does not linger on this thread.
  EXPECT_EQ(export_empty_battle(context.get(), dir), 0);
  EXPECT_EQ(quillfen_last_export_failure(), QUILLFEN_FAILURE_NONE);
  // A null context gets the same -1 as a null path.
  EXPECT_EQ(quillfen_export(nullptr, input.c_str(), output.c_str(), nullptr), -1);
}

}  // namespace
