// The process-wide tank databases. Only this test loads them in this program, so
// it also sees them before the load.
#include "library/include/quillfen/library.h"
#include "library/src/tanks/tank_database.h"

#include "test_support/environment.h"
#include "test_support/library_log_capture.h"
#include "test_support/standin_api.h"

#include <gtest/gtest.h>

namespace quillfen::context {

using tanks::lookup_tank;
using tanks::test_tank_ids;
namespace {

// The databases and the selector belong to the whole process, so the order matters here: first the
// empty state, then the load, then the switching between lists.
TEST(TankDatabases, LoadOnceAndFollowTheSelector) {
  test::StandinApi api;
  test::LibraryLogCapture log;
  // Has to be set before the load, which takes its download address from it.
  test::ScopedEnvironment base("QUILLFEN_TANKS_DB_BASE", api.url("/tanks"));
  api.set_tank_list(false, R"({"10": {"level": 5, "short": "WG", "class": "c", "testTank": true},
                               "11": {"level": 6, "short": "WG2", "class": "c"}})");
  api.set_tank_list(true, R"({"10": {"level": 7, "short": "LS", "class": "c"},
                              "12": {"level": 8, "short": "LS2", "class": "c", "testTank": true}})");
  EXPECT_FALSE(lookup_tank(10).has_value()) << "nothing is loaded yet";
  EXPECT_TRUE(test_tank_ids().empty());

  tank_db_init_all();
  tank_db_init_all();  // logs again, loads nothing
  // Two lists, two requests: the second call finds both loaded and only writes its opening and
  // closing lines.
  EXPECT_EQ(api.requests().size(), 2u);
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
    std::int32_t kind;
    const char* short_name_of_10;
    std::uint16_t test_tank;
  };
  // Only 1 selects the Lesta list; other kinds give Wargaming. 257 is 256 + 1, so its low byte is
  // 1: it would pass for Lesta if the kind were narrowed to a byte before the comparison.
  for (const Case c : {Case{1, "LS", 12}, Case{0, "WG", 10}, Case{2, "WG", 10}, Case{257, "WG", 10},
                       Case{-1, "WG", 10}}) {
    set_client_kind(c.kind);
    const auto tank = lookup_tank(10);
    ASSERT_TRUE(tank.has_value()) << c.kind;
    EXPECT_EQ(tank->short_name, c.short_name_of_10) << c.kind;
    EXPECT_EQ(test_tank_ids(), std::vector<std::uint16_t>{c.test_tank}) << c.kind;
  }
  // The loop ended with kind -1, so the Wargaming list is the selected one here.
  EXPECT_FALSE(lookup_tank(12).has_value()) << "12 is only in the Lesta list";
  // Puts the process-wide selector back to Wargaming, so the last kind tried does not stay behind.
  set_client_kind(0);
}

}  // namespace
}  // namespace quillfen::context
