#include "library/src/context/settings.h"

#include "test_support/environment.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace quillfen::context {
namespace {

TEST(Settings, RequestsPerSecondTakesAWholeNumberFromOneToAThousand) {
  const struct {
    std::optional<std::string> value;
    int expected;
  } cases[] = {
      {std::nullopt, 10}, {"25", 25},     {" 7 ", 7},  {"1", 1},    {"1000", 1000},
      {"", 10},           {"0", 10},      {"1001", 10}, {"-5", 10}, {"2.5", 10},
      {"ten", 10},        {"99999999999999999999", 10},
  };
  for (const auto& c : cases) {
    test::ScopedEnvironment variable("QUILLFEN_API_REQUESTS_PER_SECOND", c.value);
    EXPECT_EQ(api_requests_per_second_setting(), c.expected) << c.value.value_or("(unset)");
  }
}

TEST(Settings, RequestsInFlightTakesAWholeNumberFromOneToSixtyFour) {
  const struct {
    std::optional<std::string> value;
    int expected;
  } cases[] = {
      {std::nullopt, 8}, {"16", 16}, {" 1 ", 1}, {"64", 64}, {"65", 8}, {"0", 8}, {"-3", 8}, {"x", 8},
  };
  for (const auto& c : cases) {
    test::ScopedEnvironment variable("QUILLFEN_API_REQUESTS_IN_FLIGHT", c.value);
    EXPECT_EQ(api_requests_in_flight_setting(), c.expected) << c.value.value_or("(unset)");
  }
}

}  // namespace
}  // namespace quillfen::context
