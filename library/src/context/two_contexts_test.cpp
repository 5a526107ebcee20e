// Two contexts, two publishers, two stand-in APIs, exporting at the same time:
// each asks only its own API with its own ids, reads its own tank list, logs
// into its own sink and writes its own numbers.
#include "quillfen/library.h"

#include "test_support/battle_recording.h"
#include "test_support/library_context.h"
#include "test_support/standin_api.h"
#include "test_support/temp_dir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace quillfen::context {
namespace {

namespace fs = std::filesystem;

struct MemoryLog {
  std::mutex mutex;
  std::vector<std::string> lines;

  LogSink sink() {
    return [this](std::string_view line) {
      const std::lock_guard<std::mutex> lock(mutex);
      lines.emplace_back(line);
    };
  }
  bool any_starts_with(std::string_view prefix) {
    const std::lock_guard<std::mutex> lock(mutex);
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& line) { return line.starts_with(prefix); });
  }
};

// One publisher's side of the test: its stand-in, context and log.
struct Side {
  const publisher_api::Publisher& publisher;
  const char* id;
  int battles;           // of account 3001 at this side's API
  bool tank_is_a_test;   // in this side's tank list
  test::StandinApi api;
  MemoryLog log;
  ContextHandle context;

  Side(const publisher_api::Publisher& row, const char* application_id, int battles_of_first,
       bool test_tank)
      : publisher(row), id(application_id), battles(battles_of_first), tank_is_a_test(test_tank) {
    const bool lesta = &row == &publisher_api::lesta();
    api.set_accounts(R"({"3001": {"nickname": "First", "statistics": {"all": {"battles": )" +
                     std::to_string(battles) +
                     R"(, "wins": 1, "damage_dealt": 100}}}, "3002": {"nickname": "Second",
                     "statistics": {"all": {"battles": 1, "wins": 0, "damage_dealt": 0}}}})");
    api.set_tank_list(lesta, std::string(R"({"2561": {"level": 10, "short": "T", "class": "c",
                                             "testTank": )") +
                                 (test_tank ? "true" : "false") + "}}");
    api.set_tankstats(R"({"2561": {"3002": {"all": {"battles": 4, "wins": 2}}}})");
    Environment environment;
    environment.log = log.sink();
    context = test::make_test_context(
        row,
        test::TestContextSettings{.api_base = lesta ? api.lesta_base_url() : api.base_url(),
                                  .application_ids = id,
                                  .tanks_db_base = api.url("")},
        std::move(environment));
  }
};

TEST(TwoContexts, ExportSideBySideWithoutSeeingEachOther) {
  test::TempDir dir;
  // Two players of two teams, both in tank 2561.
  test::write_file(dir / "data.wotreplay", test::two_player_recording("First", "Second"));
  Side wg(publisher_api::wargaming(), "wg-only", 70, true);
  Side lesta(publisher_api::lesta(), "lesta-only", 50, false);
  // Loaded together, as the program does; each list is its own stand-in's.
  quillfen_context* const both[] = {wg.context.get(), lesta.context.get()};
  quillfen_load_tank_data(both, 2);

  const auto run = [&dir](Side& side, const char* name, int* result) {
    quillfen_export_options options{};
    options.flags = QUILLFEN_EXPORT_TANK_STATISTICS;
    const std::u16string input = (dir / "data.wotreplay").u16string();
    const std::u16string output = (dir / name).u16string();
    *result = quillfen_export(side.context.get(), input.c_str(), output.c_str(), &options);
  };
  int wg_result = -2;
  int lesta_result = -2;
  std::thread wg_thread(run, std::ref(wg), "wg.json", &wg_result);
  std::thread lesta_thread(run, std::ref(lesta), "lesta.json", &lesta_result);
  wg_thread.join();
  lesta_thread.join();
  ASSERT_EQ(wg_result, 0);
  ASSERT_EQ(lesta_result, 0);

  for (Side* side : {&wg, &lesta}) {
    SCOPED_TRACE(side->id);
    const bool is_wg = side == &wg;
    const auto file = nlohmann::json::parse(test::read_file(dir / (is_wg ? "wg.json" : "lesta.json")));
    ASSERT_EQ(file.size(), 2u);
    EXPECT_EQ(file[0].at("battles"), side->battles) << "its own API's numbers";
    EXPECT_EQ(file[1].at("tank_battles"), 4);
    // Only the Wargaming list marks tank 2561 as a test tank, so only its
    // export asks who drove it, and finds player 3002.
    EXPECT_EQ(file[1].value("is_tester", false), side->tank_is_a_test);
    for (const auto& request : side->api.requests()) {
      const auto id = request.params.find("application_id");
      if (id != request.params.end()) EXPECT_EQ(id->second, side->id) << request.path;
    }
    const std::string own = is_wg ? "[wg] GET " : "[lesta] GET ";
    const std::string other = is_wg ? "[lesta] " : "[wg] ";
    EXPECT_TRUE(side->log.any_starts_with(own));
    EXPECT_FALSE(side->log.any_starts_with(other));
    EXPECT_TRUE(side->log.any_starts_with("[tank_db] fetch " + side->api.url("")));
  }
  EXPECT_TRUE(wg.log.any_starts_with("[tester_check] Player 3002 is a TESTER"));
  EXPECT_TRUE(wg.log.any_starts_with("[tank_db] initializing all databases at startup"));
  EXPECT_FALSE(lesta.log.any_starts_with("[tank_db] initializing"))
      << "the load's own lines go to the first context";
}

}  // namespace
}  // namespace quillfen::context
