/*
 * Runs the tester check through tester_check_step against a local API that records requests and
 * serves prepared answers and faults. The tests then compare three things: the marks on the
 * players, the requests sent and the log lines. Account ids made by players(n) count up from 1000,
 * which is what the expected ranges and marks build on. Requests may overlap, so their order is
 * never compared, while log lines are expected in a fixed order.
 */
#include "library/src/publisher_api/tester_check.h"

#include "library/src/publisher_api/publisher_api.h"
#include "test_support/publisher_api_fixture.h"

#include <nlohmann/json.hpp>

namespace quillfen::publisher_api {
namespace {

using TesterCheck = PublisherApiTest;

// An empty tank list must cost no request, yet still leaves one line per publisher, and the
// wording differs between the two.
TEST_F(TesterCheck, NothingToCheckWithoutTestTanks) {
  PlayersList list = players(14);
  tester_check_step(list, target(wargaming()), {});
  tester_check_step(list, target(lesta()), {});
  EXPECT_TRUE(api.requests().empty());
  EXPECT_EQ(log.lines(), (std::vector<std::string>{
                             "[tester_check] No test tanks found in database, skipping tester check",
                             "[tester_check_lesta] No test tanks found in database"}));
}

TEST_F(TesterCheck, OneRequestPerTankAndBatchWithAlternatingIds) {
  // Per tank, the batches: the application id, the first and the last account id.
  struct Batch {
    const char* application_id;
    std::uint32_t first;
    std::uint32_t last;
  };
  struct Case {
    const Publisher* publisher;
    std::size_t players;
    std::vector<Batch> batches;
  };
  // An odd number of batches shows that the ids restart with every tank: with 14 players each tank
  // uses wg6, where a rotation running on would give the second tank wg7. With 250 players the
  // third batch returns to ls0.
  const Case cases[] = {
      {&wargaming(), 14, {{"wg6", 1000, 1013}}},
      {&wargaming(), 150, {{"wg6", 1000, 1099}, {"wg7", 1100, 1149}}},
      {&lesta(), 14, {{"ls0", 1000, 1013}}},
      {&lesta(), 250, {{"ls0", 1000, 1099}, {"ls1", 1100, 1199}, {"ls0", 1200, 1249}}},
  };
  // Deliberately unsorted, and 65535 is the largest value a 16-bit tank id can hold.
  const std::vector<std::uint16_t> tanks = {64001, 7, 65535};
  for (const auto& c : cases) {
    // A new API for every case, so that requests of earlier cases are not counted.
    test::StandinApi fresh;
    PlayersList list = players(c.players);
    tester_check_step(list, target(*c.publisher, fresh), tanks);
    // The requests are in flight together: compare what was asked, not the order.
    const auto seen = fresh.requests();
    std::vector<std::string> expected;
    for (std::uint16_t tank : tanks) {
      for (const Batch& b : c.batches) {
        expected.push_back(test::request_key("/wotb/account/tankstats/", b.application_id,
                                             id_range(b.first, b.last), std::to_string(tank)));
      }
    }
    // Both sides are sorted because the arrival order is not fixed.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(test::sorted_request_keys(seen), expected);
    for (const auto& request : seen) EXPECT_EQ(request.user_agent, "Quillfen by Zorvik/1.0");
  }
  // This log has collected all four cases, so its first three lines come from the first one,
  // Wargaming with 14 players.
  const auto lines = log.lines();
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0], "[tester_check] Found 3 test tanks in database");
  EXPECT_EQ(lines[1], "[tester_check] Checking tank_id=64001");
  // rfind with position 0 tests for a prefix; the port after the colon changes from run to run.
  EXPECT_EQ(lines[2].rfind("[tester_check] GET http://127.0.0.1:", 0), 0u);
  // The application id must appear masked in the log, never in clear.
  EXPECT_NE(lines[2].find("/wotb/account/tankstats/?application_id=***&account_id=1000,"),
            std::string::npos);
  EXPECT_TRUE(logged("[tester_check_lesta] Found 3 test tanks")) << log.text();
}

TEST_F(TesterCheck, OnlyPositiveIntegerBattlesMarkATester) {
  // Keyed by tank, then by account. Apart from 1000 and 1007, each entry breaks one condition: a
  // zero count, a missing count, an array in place of an object, a float or a negative number.
  api.set_tankstats(R"({"64001":{
      "1000":{"all":{"battles":3}},
      "1001":{"all":{"battles":0}},
      "1002":{"all":{}},
      "1003":[{"all":{"battles":5}}],
      "1004":{"all":{"battles":2.0}},
      "1005":{"all":{"battles":-4}},
      "1006":{"all":[1]}},
    "64002":{"1007":{"all":{"battles":1},"tank_id":64002}}})");
  // Covers 1000 to 1008; the last one is in no answer and must stay unmarked too.
  PlayersList list = players(9);
  tester_check_step(list, target(wargaming()), {64001, 64002});
  for (const auto& record : list) {
    const bool expected = record.account_id == 1000 || record.account_id == 1007;
    EXPECT_EQ(record.is_tester, expected) << record.account_id;
  }
  EXPECT_TRUE(logged("[tester_check] Player 1000 is a TESTER (tank_id=64001)")) << log.text();
  EXPECT_TRUE(logged("[tester_check] Player 1007 is a TESTER (tank_id=64002)")) << log.text();
}

TEST_F(TesterCheck, AFailureEndsTheCheckButKeepsEarlierMarks) {
  // Tank 2 fails. Tank 3's request may already be in flight then; its answer,
  // which would mark 1001, must be dropped as if never asked.
  struct Case {
    const Publisher* publisher;
    const char* fault;  // for tank 2's request
    std::vector<std::string> last_lines;
    std::size_t requests;  // when one at a time
  };
  // Empty last_lines means that no failure is expected: a numeric status passes for Wargaming, so
  // all 3 tanks are asked, but it ends the check for Lesta after 2. The 11 requests of the last
  // case are one for tank 1 and ten attempts for tank 2.
  const Case cases[] = {
      {&wargaming(), R"({"kind":"status_value","value":"error"})",
       {"[tester_check] API status not ok: error",
        "[tester_check] Error: tester check: api status not ok"},
       2},
      {&wargaming(), R"({"kind":"status_value","value":7})", {}, 3},
      {&lesta(), R"({"kind":"status_value","value":7})",
       {"[tester_check_lesta] API status not ok",
        "[tester_check_lesta] Error: tester check lesta: api status not ok"},
       2},
      {&lesta(), R"({"kind":"status","code":500,"times":10})",
       {"[tester_check_lesta] http=500 Internal Server Error (attempt 10/10)",
        "[tester_check_lesta] Failed to get valid response for tank_id=2 after retries",
        "[tester_check_lesta] Error: tester check lesta: retries exhausted"},
       11},
  };
  for (const auto& c : cases) {
    test::StandinApi fresh;
    // Captures this case alone, so that the tail and the searches below see no lines of other
    // cases.
    test::LibraryLogCapture own_log;
    fresh.set_tankstats(R"({"1":{"1000":{"all":{"battles":3}}},"3":{"1001":{"all":{"battles":3}}}})");
    auto fault = nlohmann::json::parse(c.fault);
    // Limits the fault to tank 2, so tank 1 can mark player 1000 first.
    fault["query"] = {{"tank_id", "2"}};
    fresh.add_faults("[" + fault.dump() + "]");
    PlayersList list = players(2);
    tester_check_step(list, target(*c.publisher, fresh), {1, 2, 3});
    EXPECT_TRUE(list[0].is_tester) << c.fault;
    // Player 1001 has battles only in tank 3, so the mark tells whether the check got past tank 2.
    EXPECT_EQ(list[1].is_tester, c.last_lines.empty()) << c.fault;
    const std::size_t sent = fresh.requests().size();
    EXPECT_GE(sent, c.requests) << c.fault;
    EXPECT_LE(sent, c.requests + 1) << c.fault << ": only tank 3's request may be extra";
    const auto lines = own_log.lines();
    // Must hold before the subtraction below, which would otherwise step in front of the first
    // line.
    ASSERT_GE(lines.size(), c.last_lines.size());
    const std::vector<std::string> tail(lines.end() - static_cast<long>(c.last_lines.size()),
                                        lines.end());
    EXPECT_EQ(tail, c.last_lines) << own_log.text();
    if (c.last_lines.empty()) {
      EXPECT_EQ(own_log.text().find("Error"), std::string::npos) << own_log.text();
    } else {
      // Even if tank 3 was asked, nothing about it may show up in the log.
      EXPECT_EQ(own_log.text().find("tank_id=3"), std::string::npos) << own_log.text();
    }
  }
}

TEST_F(TesterCheck, WithoutApplicationIdsItLogsAnError) {
  // Works on a copy of a valid target, so the missing ids are the only difference.
  ApiTarget none = target(wargaming());
  none.application_ids.clear();
  PlayersList list = players(2);
  tester_check_step(list, none, {1});
  EXPECT_TRUE(api.requests().empty());
  const auto lines = log.lines();
  ASSERT_FALSE(lines.empty());
  // Only the last line is compared, because the check logs a line about the missing ids before it.
  EXPECT_EQ(lines.back(), "[tester_check] Error: tester check: application id not configured");
}

}  // namespace
}  // namespace quillfen::publisher_api
