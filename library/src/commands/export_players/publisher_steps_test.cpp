#include "library/src/commands/export_players/publisher_steps.h"

#include "library/src/commands/export_players/publisher_api.h"
#include "test_support/publisher_api_fixture.h"

namespace quillfen::export_players {
namespace {

using PublisherSteps = PublisherApiTest;

AwaitTestTanks known(std::vector<std::uint16_t> tanks) {
  return [tanks](PlayersList&) { return tanks; };
}

// What the export asked and logged when the statistics and every tester request
// ran one after another.
struct OneAtATime {
  std::vector<std::string> requests;  // sorted keys
  std::vector<std::string> log;
};

OneAtATime one_at_a_time(const std::string& base, const PlayersList& list,
                         const std::vector<std::uint16_t>& tanks) {
  OneAtATime expected;
  const std::string wg_ids[] = {"wg0", "wg1", "wg2", "wg3", "wg4", "wg5", "wg6", "wg7"};
  std::vector<std::string> batches;
  for (std::size_t begin = 0; begin < list.size(); begin += 100) {
    batches.push_back(joined_account_ids(list, begin, std::min(list.size(), begin + 100)));
  }
  for (std::size_t k = 0; k < batches.size(); ++k) {
    expected.requests.push_back(test::request_key("/wotb/account/info/", wg_ids[k % 8], batches[k]));
    expected.log.push_back("[wg] GET " + base + "/wotb/account/info/?application_id=***&account_id=" +
                           batches[k]);
  }
  expected.log.push_back("[tester_check] Found " + std::to_string(tanks.size()) +
                         " test tanks in database");
  for (std::uint16_t tank : tanks) {
    expected.log.push_back("[tester_check] Checking tank_id=" + std::to_string(tank));
    for (std::size_t k = 0; k < batches.size(); ++k) {
      expected.requests.push_back(test::request_key("/wotb/account/tankstats/", wg_ids[6 + k % 2],
                                                    batches[k], std::to_string(tank)));
      expected.log.push_back("[tester_check] GET " + base +
                             "/wotb/account/tankstats/?application_id=***&account_id=" + batches[k] +
                             "&tank_id=" + std::to_string(tank));
    }
  }
  std::sort(expected.requests.begin(), expected.requests.end());
  return expected;
}

TEST_F(PublisherSteps, SameRequestsAndLogAsOneAtATime) {
  api.set_tankstats(R"({"7":{"1001":{"all":{"battles":1}}},"9":{"1249":{"all":{"battles":4}}}})");
  api.set_unknown_accounts("null");
  PlayersList list = players(250);
  const std::vector<std::uint16_t> tanks = {9, 3, 7};
  ASSERT_TRUE(fetch_statistics_and_mark_testers(list, false, known(tanks), timing, timing).ok);
  const OneAtATime expected = one_at_a_time(api.base_url(), list, tanks);
  EXPECT_EQ(test::sorted_request_keys(api.requests()), expected.requests);
  // The tester lines name each player as his answer is applied, tank by tank.
  std::vector<std::string> log_lines = expected.log;
  const auto after = [&](const std::string& get_line_end, const std::string& line) {
    const auto it = std::find_if(log_lines.begin(), log_lines.end(), [&](const std::string& l) {
      return l.size() >= get_line_end.size() &&
             l.compare(l.size() - get_line_end.size(), get_line_end.size(), get_line_end) == 0;
    });
    ASSERT_NE(it, log_lines.end()) << get_line_end;
    log_lines.insert(it + 1, line);
  };
  after(",1249&tank_id=9", "[tester_check] Player 1249 is a TESTER (tank_id=9)");
  after(",1099&tank_id=7", "[tester_check] Player 1001 is a TESTER (tank_id=7)");
  EXPECT_EQ(log.lines(), log_lines);
  for (const auto& record : list) {
    EXPECT_EQ(record.is_tester, record.account_id == 1001 || record.account_id == 1249)
        << record.account_id;
  }
}

TEST_F(PublisherSteps, APublisherLimitOfTenPerSecondRefusesNothing) {
  api.set_rate_limit(10);
  api.set_tankstats(R"({"60024":{"1013":{"all":{"battles":2}}}})");
  PlayersList list = players(14);
  std::vector<std::uint16_t> tanks;
  for (std::uint16_t t = 60000; t < 60025; ++t) tanks.push_back(t);
  ASSERT_TRUE(fetch_statistics_and_mark_testers(list, false, known(tanks), timing, timing).ok);
  const auto seen = api.requests();
  EXPECT_EQ(seen.size(), 26u);
  for (const auto& request : seen) EXPECT_FALSE(request.limited) << request.params.at("tank_id");
  EXPECT_TRUE(pauses_ms.empty()) << "no attempt failed";
  EXPECT_TRUE(list[13].is_tester) << "the last tank's answer counts";
  EXPECT_EQ(log.text().find("Error"), std::string::npos) << log.text();
}

TEST_F(PublisherSteps, FailedStatisticsLeaveNoTesterLineAndSendNothingQueued) {
  // One id and one request per second: the tester requests still wait for their
  // tokens when the statistics fail.
  test::ScopedEnvironment one_id("QUILLFEN_WG_APPLICATION_IDS", "only");
  test::ScopedEnvironment slow("QUILLFEN_API_REQUESTS_PER_SECOND", "1");
  api.add_faults(R"([{"kind":"api_error","code":407,"message":"INVALID_APPLICATION_ID"}])");
  PlayersList list = players(14);
  const StepResult result =
      fetch_statistics_and_mark_testers(list, false, known({1, 2, 3}), timing, timing);
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.cause, FailureCause::application_id_refused);
  EXPECT_EQ(api.requests().size(), 1u);
  EXPECT_EQ(log.lines(), (std::vector<std::string>{
                             "[wg] GET " + api.base_url() +
                             "/wotb/account/info/?application_id=***&account_id=" +
                             joined_account_ids(list, 0, 14)}));
}

}  // namespace
}  // namespace quillfen::export_players
