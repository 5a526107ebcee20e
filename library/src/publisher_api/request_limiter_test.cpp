#include "library/src/publisher_api/request_limiter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

namespace quillfen::publisher_api {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// The publishers count the requests of each id over one second as they arrive.
// A token must therefore come back a little later than a second after it was
// taken, so that a request that took its token a few milliseconds late on its
// way still falls outside the window of the one it replaces.
//
// Each bound is measured from just before the earlier acquire to just after the
// later one returned: a slow or busy machine only makes the measured span
// longer, so a loaded machine cannot fail this test, while a limiter that hands
// a token back after a second (or less) can.
TEST(RequestLimiter, TenPerSecondNeverPutsElevenRequestsIntoOneSecondAndASlack) {
  RequestLimiter limiter;
  StopSignal never;
  constexpr int per_second = 10;
  std::vector<Clock::time_point> before, after;
  for (int i = 0; i < 2 * per_second + 1; ++i) {
    before.push_back(Clock::now());
    ASSERT_TRUE(limiter.acquire("wg0", per_second, never));
    after.push_back(Clock::now());
  }
  for (std::size_t i = per_second; i < after.size(); ++i) {
    EXPECT_GE(after[i] - before[i - per_second], milliseconds(1050))
        << "request " << i << " took the token of request " << i - per_second << " too early";
  }
  // A raised stop takes no token, even from an id that has one free.
  StopSignal stopped;
  stopped.raise();
  EXPECT_FALSE(limiter.acquire("wg1", per_second, stopped));
}

}  // namespace
}  // namespace quillfen::publisher_api
