#include "library/src/tanks/tank_database.h"

#include "test_support/library_context.h"
#include "test_support/library_log_capture.h"
#include "test_support/standin_api.h"

#include <gtest/gtest.h>

namespace quillfen::tanks {
namespace {

TEST(TankList, ReadsEntries) {
  // Ids 0 and 65535 and levels 0 and 255 are the outer limits and still pass. Empty strings are
  // allowed, an unknown member such as nation is ignored, and a missing testTank reads as false.
  const auto tanks = parse_tank_list(R"( {
    "2561": {"level": 10, "short": "T-62A", "class": "mediumTank", "nation": "ussr"},
    "64001": {"level": 8, "short": "Опытный", "class": "heavyTank", "testTank": true},
    "0": {"level": 0, "short": "", "class": "", "testTank": false},
    "65535": {"level": 255, "short": "x", "class": "y"}
  } )");
  ASSERT_TRUE(tanks.has_value());
  ASSERT_EQ(tanks->size(), 4u);
  const TankInfo& t62 = tanks->at(2561);
  EXPECT_EQ(t62.level, 10);
  EXPECT_EQ(t62.short_name, "T-62A");
  EXPECT_EQ(t62.tank_class, "mediumTank");
  EXPECT_FALSE(t62.test_tank);
  EXPECT_TRUE(tanks->at(64001).test_tank);
  EXPECT_EQ(tanks->at(64001).short_name, "Опытный");
  EXPECT_EQ(tanks->at(65535).level, 255);
  // An empty object is a valid list without tanks, unlike the empty text refused in the next test.
  EXPECT_TRUE(parse_tank_list("{}").has_value());
}

TEST(TankList, AnyBadEntryMakesTheWholeFileInvalid) {
  // Each text departs from a valid file in one way. 10.0 is refused although its value is whole,
  // because the decimal point makes it a floating-point number to the JSON library.
  const char* const invalid[] = {
      R"({"1": {"level": 1, "class": "c"}})",                          // no short
      R"({"1": {"short": "s", "class": "c"}})",                        // no level
      R"({"70000": {"level": 1, "short": "s", "class": "c"}})",        // id out of range
      R"({"-1": {"level": 1, "short": "s", "class": "c"}})",
      R"({"1a": {"level": 1, "short": "s", "class": "c"}})",
      R"({"": {"level": 1, "short": "s", "class": "c"}})",
      R"({"1": {"level": 256, "short": "s", "class": "c"}})",
      R"({"1": {"level": -1, "short": "s", "class": "c"}})",
      R"({"1": {"level": 10.0, "short": "s", "class": "c"}})",
      R"({"1": {"level": "10", "short": "s", "class": "c"}})",
      R"({"1": {"level": 1, "short": 5, "class": "c"}})",
      R"({"1": {"level": 1, "short": "s", "class": null}})",
      R"({"1": {"level": 1, "short": "s", "class": "c", "testTank": 1}})",
      R"({"1": [1, "s", "c"]})",
      R"({"1": {"level": 1, "short": "s", "class": "c"}} x)",          // trailing text
      R"([{"level": 1, "short": "s", "class": "c"}])",
      "",
      "{\"1\": {\"level\": 1, \"short\": \"s\", \"class\": \"c\"}",   // cut off
  };
  for (const char* text : invalid) EXPECT_FALSE(parse_tank_list(text).has_value()) << text;
}

TEST(TankListDownload, LogsEachOutcome) {
  test::StandinApi api;
  test::LibraryLogCapture log;
  publisher_api::RequestLimiter limiter;
  // Setting a tank-list base is what download_tank_list needs; it appends a slash and the
  // publisher's own file name, giving the two URLs below.
  const auto source = [&](const publisher_api::Publisher& publisher) {
    TankSource made = test::make_test_tank_source(publisher, limiter);
    made.tanks_db_base = api.url("/tanks");
    return made;
  };
  const std::string wg_url = api.url("/tanks/tanks_wargaming.json");
  const std::string lesta_url = api.url("/tanks/tanks_lesta.json");
  api.set_tank_list(true, R"({"7": {"level": 3, "short": "Т", "class": "c"},
                              "8": {"level": 4, "short": "U", "class": "c"}})");
  EXPECT_EQ(download_tank_list(source(publisher_api::lesta())).size(), 2u);
  // The faults are used up one per request, in this order, so the three calls below must keep
  // theirs: a 404, a body whose entry has no short name, and a dropped connection.
  api.add_faults(R"([{"kind":"status","code":404},
                     {"kind":"body","body":"{\"1\": {\"level\": 1, \"class\": \"c\"}}"},
                     {"kind":"drop"}])");
  EXPECT_TRUE(download_tank_list(source(publisher_api::wargaming())).empty());
  EXPECT_TRUE(download_tank_list(source(publisher_api::lesta())).empty());
  EXPECT_TRUE(download_tank_list(source(publisher_api::wargaming())).empty());
  // The whole log is compared, so an added, missing or reordered line fails. Each failure writes
  // its own cause first and then the common line about the empty DB; the parse error comes without
  // a URL because the fetch itself succeeded.
  EXPECT_EQ(log.lines(), (std::vector<std::string>{
                             "[tank_db] fetch " + lesta_url,
                             "[tank_db] ok, loaded 2 entries",
                             "[tank_db] fetch " + wg_url,
                             "[tank_db] http status 404 Not Found for " + wg_url,
                             "[tank_db] remote WG load failed; using empty DB",
                             "[tank_db] fetch " + lesta_url,
                             "[tank_db] json parse error",
                             "[tank_db] remote Lesta load failed; using empty DB",
                             "[tank_db] fetch " + wg_url,
                             "[tank_db] network error for " + wg_url,
                             "[tank_db] remote WG load failed; using empty DB",
                         }));
  const auto seen = api.requests();
  ASSERT_FALSE(seen.empty());
  // The agent is set in fetch_tank_data, which the encyclopedia source shares.
  EXPECT_EQ(seen[0].user_agent, "Quillfen/1.0 tank_db fetch");
}

}  // namespace
}  // namespace quillfen::tanks
