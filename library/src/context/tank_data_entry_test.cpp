// Loading the tank data of contexts: each context its own list, loaded once.
#include "library/include/quillfen/library.h"

#include "test_support/library_context.h"
#include "test_support/library_log_capture.h"
#include "test_support/standin_api.h"

#include <gtest/gtest.h>

namespace quillfen::context {
namespace {

TEST(TankData, EachContextLoadsItsOwnListOnce) {
  test::StandinApi api;
  test::LibraryLogCapture log;
  const test::TestContextSettings settings{.tanks_db_base = api.url("/tanks")};
  const ContextHandle wg = test::make_test_context(publisher_api::wargaming(), settings);
  const ContextHandle lesta = test::make_test_context(publisher_api::lesta(), settings);
  api.set_tank_list(false, R"({"10": {"level": 5, "short": "WG", "class": "c", "testTank": true},
                               "11": {"level": 6, "short": "WG2", "class": "c"}})");
  api.set_tank_list(true, R"({"10": {"level": 7, "short": "LS", "class": "c"},
                              "12": {"level": 8, "short": "LS2", "class": "c", "testTank": true}})");
  // Must come before the load: a lookup on an unloaded list finds nothing and does not start a
  // load by itself.
  EXPECT_FALSE(wg->context.tanks().lookup(10).has_value()) << "nothing is loaded yet";
  EXPECT_TRUE(wg->context.tanks().test_tank_ids().empty());

  // The null in the middle must be passed over without ending the walk, since the Lesta context
  // behind it still has to load.
  quillfen_context* const both[] = {wg.get(), nullptr, lesta.get()};
  quillfen_load_tank_data(both, 3);
  quillfen_load_tank_data(both, 3);  // logs again, loads nothing
  // One request for each list, although the load was called twice.
  EXPECT_EQ(api.requests().size(), 2u);
  // Six lines from the first call and two from the second. The lists are fetched one after the
  // other in the order of the array, so the order of the lines is fixed.
  EXPECT_EQ(log.lines(), (std::vector<std::string>{
                             "[tank_db] initializing all databases at startup",
                             "[tank_db] fetch " + api.url("/tanks/tanks_wargaming.json"),
                             "[tank_db] ok, loaded 2 entries",
                             "[tank_db] fetch " + api.url("/tanks/tanks_lesta.json"),
                             "[tank_db] ok, loaded 2 entries",
                             "[tank_db] initialization complete",
                             "[tank_db] initializing all databases at startup",
                             "[tank_db] initialization complete",
                         }));

  struct Case {
    const ContextHandle& context;
    const char* short_name_of_10;
    std::uint16_t test_tank;
    std::uint16_t missing;
  };
  // For Lesta the test tank is 12 and 11 is missing; for Wargaming the test tank is 10 and 12 is
  // missing.
  for (const Case& c : {Case{lesta, "LS", 12, 11}, Case{wg, "WG", 10, 12}}) {
    tanks::TankDatabase& tanks = c.context->context.tanks();
    const auto tank = tanks.lookup(10);
    // Stops the test here if the tank is absent, because the next line dereferences `tank`.
    ASSERT_TRUE(tank.has_value()) << c.short_name_of_10;
    EXPECT_EQ(tank->short_name, c.short_name_of_10);
    EXPECT_EQ(tanks.test_tank_ids(), std::vector<std::uint16_t>{c.test_tank});
    EXPECT_FALSE(tanks.lookup(c.missing).has_value()) << "only in the other list";
  }
  // A null array is accepted even with a count of 2, and the log stays at the eight lines counted
  // above.
  quillfen_load_tank_data(nullptr, 2);  // nothing to load, nothing logged
  EXPECT_EQ(log.lines().size(), 8u);
}

// A load in the background: an export waits for it before it uses tank data.
TEST(TankData, ABackgroundLoadIsWaitedForAndFinished) {
  test::StandinApi api;
  test::LibraryLogCapture log;
  api.set_tank_list(false, R"({"10": {"level": 5, "short": "WG", "class": "c"}})");
  const ContextHandle wg = test::make_test_context(
      publisher_api::wargaming(), test::TestContextSettings{.tanks_db_base = api.url("/tanks")});
  quillfen_context* const one[] = {wg.get()};
  quillfen_tank_data_load* load = quillfen_start_tank_data_load(one, 1);
  ASSERT_NE(load, nullptr);
  // Without this wait the lookup below could run while the list is still being fetched.
  wg->context.tanks().wait_for_loading();
  EXPECT_TRUE(wg->context.tanks().lookup(10).has_value());
  // Comes before the log is read, so that the closing line is there to be found as the last one.
  quillfen_finish_tank_data_load(load);
  // Finishing a null load is allowed and adds no line to the log.
  quillfen_finish_tank_data_load(nullptr);
  EXPECT_EQ(log.lines().back(), "[tank_db] initialization complete");
}

}  // namespace
}  // namespace quillfen::context
