/*
 * Checks how environment variables turn into settings and how a base or a region turns into an API
 * origin. The number tests run a table of texts, each with its variable set for one pass of the
 * loop. The publisher test sets the variables of both publishers at once, so that a mix-up would
 * show as the wrong value. The last test passes an empty base, which brings the regional hosts
 * into play.
 */
#include "library/src/context/settings.h"

#include "test_support/environment.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>
#include <string>

namespace quillfen::context {
namespace {

// The table holds both ends of the range and their neighbours: 1 and 1000 are taken, 0 and 1001
// give 10. The unset case needs a build whose own value also comes to 10.
TEST(Settings, RequestsPerSecondTakesAWholeNumberFromOneToAThousand) {
  const struct {
    std::optional<std::string> value;
    int expected;
  } cases[] = {
      {std::nullopt, 10}, {"25", 25},     {" 7 ", 7},  {"1", 1},    {"1000", 1000},
      {"", 10},           {"0", 10},      {"1001", 10}, {"-5", 10}, {"2.5", 10},
      {"ten", 10},        {"99999999999999999999", 10},
  };
  // `variable` is declared inside the loop, so each case has its own and it ends before the next
  // one starts.
  for (const auto& c : cases) {
    test::ScopedEnvironment variable("QUILLFEN_API_REQUESTS_PER_SECOND", c.value);
    EXPECT_EQ(settings_from_environment(publisher_api::wargaming()).requests_per_second, c.expected) << c.value.value_or("(unset)");
  }
}

// The same rules with a limit of 64 and a fallback of 8: 64 is kept, while 65 becomes 8 and is not
// cut down to 64.
TEST(Settings, RequestsInFlightTakesAWholeNumberFromOneToSixtyFour) {
  const struct {
    std::optional<std::string> value;
    int expected;
  } cases[] = {
      {std::nullopt, 8}, {"16", 16}, {" 1 ", 1}, {"64", 64}, {"65", 8}, {"0", 8}, {"-3", 8}, {"x", 8},
  };
  for (const auto& c : cases) {
    test::ScopedEnvironment variable("QUILLFEN_API_REQUESTS_IN_FLIGHT", c.value);
    EXPECT_EQ(settings_from_environment(publisher_api::wargaming()).requests_in_flight, c.expected) << c.value.value_or("(unset)");
  }
}

// Each publisher's row names its own variables; one set but empty switches the
// built-in ids off, and a base keeps no trailing slash on its way to the origin.
TEST(Settings, EachPublisherReadsItsOwnVariables) {
  test::ScopedEnvironment wg_base("QUILLFEN_WG_API_BASE", "http://wg.example/");
  test::ScopedEnvironment lesta_base("QUILLFEN_LESTA_API_BASE", "http://lesta.example");
  // The middle entry is a single blank, so the list must come out as "a" and "b" without an empty
  // id between them.
  test::ScopedEnvironment wg_ids("QUILLFEN_WG_APPLICATION_IDS", " a, ,b ");
  test::ScopedEnvironment lesta_ids("QUILLFEN_LESTA_APPLICATION_IDS", "");
  test::ScopedEnvironment tanks("QUILLFEN_TANKS_DB_BASE", "http://tanks.example/");
  const Settings wg = settings_from_environment(publisher_api::wargaming());
  const Settings lesta = settings_from_environment(publisher_api::lesta());
  EXPECT_EQ(wg.api_base, "http://wg.example/");
  // The setting keeps its slash and the origin loses it. Passing Asia also shows that a configured
  // base wins over the region's host.
  EXPECT_EQ(publisher_api::api_origin_for(publisher_api::wargaming(), wg.api_base,
                                          publisher_api::Region::asia),
            "http://wg.example");
  EXPECT_EQ(lesta.api_base, "http://lesta.example");
  EXPECT_EQ(wg.application_ids_from_environment, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(lesta.application_ids_from_environment, std::vector<std::string>{});
  // Unlike the API base above, this one has already lost its slash in the settings.
  EXPECT_EQ(wg.tanks_db_base, "http://tanks.example");
}

TEST(Settings, RegionalHostsWithoutABase) {
  const auto& wg = publisher_api::wargaming();
  using publisher_api::Region;
  EXPECT_EQ(publisher_api::api_origin_for(wg, "", Region::europe), "https://api.wotblitz.eu");
  EXPECT_EQ(publisher_api::api_origin_for(wg, "", Region::north_america),
            "https://api.wotblitz.com");
  EXPECT_EQ(publisher_api::api_origin_for(wg, "", Region::asia), "https://api.wotblitz.asia");
  EXPECT_EQ(publisher_api::api_origin_for(publisher_api::lesta(), "", Region::asia), "")
      << "a publisher without regional hosts has only its configured base";
  // "NA" stands for the exact comparison: in capitals it is an unknown name and gives Europe, as
  // the empty name does.
  for (const auto& [name, region] : {std::pair{"na", Region::north_america},
                                     std::pair{"asia", Region::asia},
                                     std::pair{"NA", Region::europe},
                                     std::pair{"", Region::europe}}) {
    EXPECT_EQ(publisher_api::region_named(name), region) << name;
  }
}

}  // namespace
}  // namespace quillfen::context
