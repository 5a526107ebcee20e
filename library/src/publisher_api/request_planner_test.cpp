/*
 * Checks the batching, id rotation, masking and failure wording of plan_batches on made-up
 * accounts, without sending anything. Each line style starts with a fresh plan, which is filled by
 * one large call and then extended by two small ones, so the later expectations depend on the
 * earlier calls.
 */
#include "library/src/publisher_api/request_planner.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace quillfen::publisher_api {
namespace {

// Serves both as the URL builder handed to plan_batches and as the source of the expected texts.
// The accounts come last so that a URL can be checked by its beginning.
std::string url(std::string_view id, const std::string& accounts) {
  return "https://api.test/m/?application_id=" + std::string(id) + "&account_id=" + accounts;
}

// 201 accounts make batches of 100, 100 and 1; the rotation starts at its second
// position and wraps; an id that a query cannot carry as it is goes out encoded
// and never reaches a line.
TEST(RequestPlanner, BatchesRotateTheIdsAndShowThemMasked) {
  std::vector<std::uint32_t> accounts;
  for (std::uint32_t id = 1; id <= 201; ++id) accounts.push_back(id);
  // The middle id is at position 1, which the first rotation leaves out; only the last call below
  // picks it.
  const std::vector<std::string> ids = {"a b", "unused", "x&y"};
  struct Case {
    AttemptLineStyle style;
    std::string network_error;  // of the last batch's third attempt
  };
  const Case cases[] = {
      {AttemptLineStyle::naming_url,
       "[p] network error for " + url("***", "201") + " (attempt 3/10)"},
      {AttemptLineStyle::without_url, "[p] network error (attempt 3/10)"},
  };
  for (const Case& c : cases) {
    PlannedRequests plan;
    const BatchForm form{"[p] ", c.style, std::chrono::milliseconds(1234)};
    // Start 1 in {2, 0} gives positions 0, 2, 0 for the three batches, hence "a b", "x&y", "a b".
    EXPECT_EQ(plan_batches(ids, accounts, IdRotation{{2, 0}, 1}, url, form, plan), 3u);
    ASSERT_EQ(plan.requests.size(), 3u);
    ASSERT_EQ(plan.get_lines.size(), 3u);
    // Only the first accounts of the long batches are spelled out; rfind with position 0 returns 0
    // exactly when the text starts with the expected part.
    const std::string batch_accounts[] = {"1,2,3", "101,102,103", "201"};
    const char* sent_ids[] = {"a b", "x&y", "a b"};
    const char* encoded_ids[] = {"a%20b", "x%26y", "a%20b"};
    for (std::size_t i = 0; i < 3; ++i) {
      const ApiRequest& request = plan.requests[i];
      // The request keeps the id as configured, while its URL carries the encoded form.
      EXPECT_EQ(request.application_id, sent_ids[i]);
      EXPECT_EQ(request.url.rfind(url(encoded_ids[i], batch_accounts[i]), 0), 0u) << request.url;
      EXPECT_EQ(plan.get_lines[i].rfind("[p] GET " + url("***", batch_accounts[i]), 0), 0u)
          << plan.get_lines[i];
      EXPECT_EQ(request.request_limit, std::chrono::milliseconds(1234));
    }
    // The last batch holds the single account 201, so its lines can be compared whole.
    const AttemptLines& lines = plan.requests[2].lines;
    const std::string shown = c.style == AttemptLineStyle::naming_url ? " for " + url("***", "201")
                                                                      : std::string();
    EXPECT_EQ(lines.network_error(3), c.network_error);
    EXPECT_EQ(lines.bad_status("502 Bad Gateway", 1),
              "[p] http=502 Bad Gateway" + shown + " (attempt 1/10)");
    EXPECT_EQ(lines.request_limit(10), "[p] request limit exceeded" + shown + " (attempt 10/10)");

    // A later call appends behind, and no accounts make no request.
    EXPECT_EQ(plan_batches(ids, {}, IdRotation{{0}}, url, form, plan), 0u);
    // Three requests are already planned, so this one must land at index 3, and the rotation's
    // default start of 0 selects position 1.
    EXPECT_EQ(plan_batches(ids, {7}, IdRotation{{1}}, url, form, plan), 1u);
    ASSERT_EQ(plan.requests.size(), 4u);
    EXPECT_EQ(plan.requests[3].url, url("unused", "7"));
    EXPECT_EQ(plan.get_lines[3], "[p] GET " + url("***", "7"));
  }
}

}  // namespace
}  // namespace quillfen::publisher_api
