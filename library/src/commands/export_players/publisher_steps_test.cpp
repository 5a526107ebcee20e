#include "library/src/commands/export_players/publisher_steps.h"

#include "library/src/commands/export_players/publisher_api.h"
#include "test_support/publisher_api_fixture.h"

namespace quillfen::export_players {
namespace {

using PublisherSteps = PublisherApiTest;

AwaitTestTanks known(std::vector<std::uint16_t> tanks) {
  return [tanks](PlayersList&) { return tanks; };
}

// "1000,1001,...,1013": the account ids from `first` to `last`, as the API takes them.
std::string id_range(std::uint32_t first, std::uint32_t last) {
  std::string ids = std::to_string(first);
  for (std::uint32_t id = first + 1; id <= last; ++id) ids += "," + std::to_string(id);
  return ids;
}

// One request of a batch of account ids: the application id it went with, and the
// first and last account id of the batch.
struct Batch {
  const char* application_id;
  std::uint32_t first;
  std::uint32_t last;
};

// The statistics in batches of 100 with the ids in turn, then each test tank's
// check in the same batches with the tester check's two ids in turn; every request
// logged, and each tester named as his answer is applied.
TEST_F(PublisherSteps, StatisticsThenEachTanksCheckInBatchesOfAHundred) {
  struct Case {
    std::size_t players;
    std::vector<Batch> statistics;
    std::vector<Batch> tester_check;  // for each tank
  };
  const Case cases[] = {
      {14, {{"wg0", 1000, 1013}}, {{"wg6", 1000, 1013}}},
      {250,
       {{"wg0", 1000, 1099}, {"wg1", 1100, 1199}, {"wg2", 1200, 1249}},
       {{"wg6", 1000, 1099}, {"wg7", 1100, 1199}, {"wg6", 1200, 1249}}},
  };
  const std::vector<std::uint16_t> tanks = {9, 3, 7};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.players);
    test::StandinApi fresh;
    test::ScopedEnvironment wg("QUILLFEN_WG_API_BASE", fresh.base_url());
    fresh.set_tankstats(
        R"({"7":{"1001":{"all":{"battles":1}}},"9":{"1249":{"all":{"battles":4}}}})");
    fresh.set_unknown_accounts("null");
    const std::string get = "GET " + fresh.base_url() + "/wotb/account/";
    std::vector<std::string> requests;
    std::vector<std::string> lines;
    for (const Batch& b : c.statistics) {
      requests.push_back(
          test::request_key("/wotb/account/info/", b.application_id, id_range(b.first, b.last)));
      lines.push_back("[wg] " + get + "info/?application_id=***&account_id=" +
                      id_range(b.first, b.last));
    }
    lines.push_back("[tester_check] Found 3 test tanks in database");
    for (std::uint16_t tank : tanks) {
      const std::string id = std::to_string(tank);
      lines.push_back("[tester_check] Checking tank_id=" + id);
      for (const Batch& b : c.tester_check) {
        requests.push_back(test::request_key("/wotb/account/tankstats/", b.application_id,
                                             id_range(b.first, b.last), id));
        lines.push_back("[tester_check] " + get + "tankstats/?application_id=***&account_id=" +
                        id_range(b.first, b.last) + "&tank_id=" + id);
        if (tank == 9 && b.last == 1249) {
          lines.push_back("[tester_check] Player 1249 is a TESTER (tank_id=9)");
        }
        if (tank == 7 && b.first == 1000) {
          lines.push_back("[tester_check] Player 1001 is a TESTER (tank_id=7)");
        }
      }
    }
    std::sort(requests.begin(), requests.end());

    test::LibraryLogCapture case_log;
    PlayersList list = players(c.players);
    ASSERT_TRUE(fetch_statistics_and_mark_testers(list, false, known(tanks), timing, timing).ok);
    EXPECT_EQ(test::sorted_request_keys(fresh.requests()), requests);
    EXPECT_EQ(case_log.lines(), lines);
    for (const auto& record : list) {
      EXPECT_EQ(record.is_tester, record.account_id == 1001 || record.account_id == 1249)
          << record.account_id;
    }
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
                             "/wotb/account/info/?application_id=***&account_id="
                             "1000,1001,1002,1003,1004,1005,1006,1007,1008,1009,1010,1011,"
                             "1012,1013"}));
}

}  // namespace
}  // namespace quillfen::export_players
