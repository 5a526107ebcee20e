#include "library/src/publisher_api/publisher.h"

#include <gtest/gtest.h>

namespace quillfen::publisher_api {
namespace {

// The origin a context hands to its targets: a configured base wins (without its
// trailing slash); else Wargaming's host of the chosen region, and Lesta none.
TEST(ApiOrigin, RegionPicksTheWargamingHostUnlessABaseIsSet) {
  struct Case {
    const Publisher* publisher;
    const char* base;
    const char* region;  // as the front end names it
    const char* origin;
  };
  const Case cases[] = {
      {&wargaming(), "", "", "https://api.wotblitz.eu"},  // before any choice
      {&wargaming(), "", "asia", "https://api.wotblitz.asia"},
      {&wargaming(), "", "na", "https://api.wotblitz.com"},
      {&wargaming(), "", "ASIA", "https://api.wotblitz.eu"},  // compared exactly
      {&wargaming(), "", "eu", "https://api.wotblitz.eu"},
      {&wargaming(), "", "europe", "https://api.wotblitz.eu"},
      {&wargaming(), "http://127.0.0.1:9/mirror/", "asia", "http://127.0.0.1:9/mirror"},
      {&wargaming(), "http://127.0.0.1:9", "na", "http://127.0.0.1:9"},
      {&lesta(), "https://lesta.test/", "na", "https://lesta.test"},
      {&lesta(), "", "asia", ""},  // no regional hosts: nothing to fall back on
  };
  for (const Case& c : cases) {
    EXPECT_EQ(api_origin_for(*c.publisher, c.base, region_named(c.region)), c.origin)
        << c.publisher->name << " base '" << c.base << "' region '" << c.region << "'";
  }
}

}  // namespace
}  // namespace quillfen::publisher_api
