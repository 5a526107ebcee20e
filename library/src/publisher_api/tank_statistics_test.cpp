#include "library/src/publisher_api/tank_statistics.h"

#include "library/src/publisher_api/publisher_api.h"
#include "library/src/publisher_api/publisher_steps.h"
#include "test_support/publisher_api_fixture.h"

#include <nlohmann/json.hpp>

namespace quillfen::publisher_api {

using exporting::PlayerRecord;
namespace {

using TankStatistics = PublisherApiTest;

// 160 players: 150 in tank 100 (two batches), five in tank 200, five without a tank.
PlayersList mixed_tanks() {
  PlayersList list(160);
  for (std::size_t i = 0; i < list.size(); ++i) {
    list[i].account_id = 1000 + static_cast<std::uint32_t>(i);
    if (i < 150) list[i].tank_id = 100;
    else if (i % 2 == 1) list[i].tank_id = 200;
  }
  return list;
}

std::string account_ids_of(const PlayersList& list, std::uint16_t tank, std::size_t skip,
                           std::size_t take) {
  std::string out;
  for (const PlayerRecord& record : list) {
    if (record.tank_id != tank) continue;
    if (skip > 0) {
      --skip;
      continue;
    }
    if (take-- == 0) break;
    if (!out.empty()) out += ",";
    out += std::to_string(record.account_id);
  }
  return out;
}

TEST_F(TankStatistics, OneRequestPerTankAndBatchOnIdsTheTesterCheckLeavesAlone) {
  struct Case {
    const Publisher* publisher;
    std::vector<std::string> ids;
    std::vector<std::string> expected_ids;  // of the three requests
  };
  const Case cases[] = {
      {&wargaming(),
       {"wg0", "wg1", "wg2", "wg3", "wg4", "wg5", "wg6", "wg7"},
       {"wg0", "wg1", "wg2"}},
      {&lesta(), {"ls0", "ls1", "ls2", "ls3", "ls4"}, {"ls2", "ls3", "ls4"}},
      {&wargaming(), {"x", "y"}, {"x", "y", "x"}},       // too few to leave any alone
      {&wargaming(), {"a", "b", "c"}, {"c", "c", "c"}},  // the tester check has 6 % 3 and 7 % 3
      {&lesta(), {"only"}, {"only", "only", "only"}},
  };
  const PlayersList list = mixed_tanks();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ids.front() + "... (" + std::to_string(c.ids.size()) + " ids)");
    ApiTarget on = target(*c.publisher);
    on.application_ids = c.ids;
    TankStatisticsPlan plan;
    plan_tank_statistics(list, on, timing, plan);
    ASSERT_EQ(plan.requests.requests.size(), 3u);
    EXPECT_EQ(plan.tank_of_request, (std::vector<std::uint16_t>{100, 100, 200}));
    const std::string accounts[] = {account_ids_of(list, 100, 0, 100),
                                    account_ids_of(list, 100, 100, 100),
                                    account_ids_of(list, 200, 0, 100)};
    for (std::size_t i = 0; i < 3; ++i) {
      const ApiRequest& request = plan.requests.requests[i];
      EXPECT_EQ(request.application_id, c.expected_ids[i]);
      EXPECT_EQ(request.url, api.base_url() + "/wotb/account/tankstats/?application_id=" +
                                 c.expected_ids[i] + "&account_id=" + accounts[i] +
                                 "&tank_id=" + std::to_string(plan.tank_of_request[i]));
      EXPECT_NE(plan.requests.get_lines[i].find("?application_id=***&"), std::string::npos)
          << "the id is masked in the log";
    }
  }
  TankStatisticsPlan none;
  plan_tank_statistics(players(5), target(wargaming()), timing, none);  // nobody has a tank id
  EXPECT_TRUE(none.requests.requests.empty());
}

TEST_F(TankStatistics, OnlyAStatedCountForThePlayersTankCounts) {
  struct Case {
    const char* value;  // data member of account 1000, who drives tank 100
    std::optional<std::uint32_t> battles;
    std::optional<float> win_rate;
  };
  const Case cases[] = {
      {R"({"all":{"battles":120,"wins":67},"tank_id":100})", 120, 55.833333f},
      {R"({"all":{"battles":3}})", 3, 0.0f},  // wins missing: none
      {R"({"all":{"battles":0,"wins":0}})", 0, std::nullopt},
      {"null", std::nullopt, std::nullopt},  // no battles there, hidden or unknown
      {R"({"all":{}})", std::nullopt, std::nullopt},
      {R"({"all":{"battles":-2}})", std::nullopt, std::nullopt},
      {R"({"all":{"battles":2.5}})", std::nullopt, std::nullopt},
      {R"({"all":{"battles":"7"}})", std::nullopt, std::nullopt},
      {R"({"all":{"battles":5,"wins":1},"tank_id":101})", std::nullopt, std::nullopt},
      {R"([{"all":{"battles":5}}])", std::nullopt, std::nullopt},
      {R"({"all":{"battles":99999999999,"wins":1}})", 4294967295u, 2.3283064e-8f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    PlayersList list = players(2);
    list[0].tank_id = 100;
    list[1].tank_id = 300;  // listed in the answer, but drives another tank
    const auto answer = nlohmann::json::parse(std::string(R"({"status":"ok","data":{"1000":)") +
                                              c.value + R"(,"1001":{"all":{"battles":9}}}})");
    EXPECT_TRUE(merge_tank_statistics_answer(answer, wargaming(), 100, list));
    EXPECT_EQ(list[0].tank_battles, c.battles);
    ASSERT_EQ(list[0].tank_win_rate.has_value(), c.win_rate.has_value());
    if (c.win_rate) {
      EXPECT_NEAR(*list[0].tank_win_rate, *c.win_rate, *c.win_rate * 1e-6);
    }
    EXPECT_FALSE(list[1].tank_battles);
  }
  PlayersList list = players(1);
  list[0].tank_id = 100;
  const auto good_data = nlohmann::json::parse(R"({"1000":{"all":{"battles":1}}})");
  for (const auto& [status, publisher, accepted] :
       std::vector<std::tuple<nlohmann::json, const Publisher*, bool>>{
           {"error", &wargaming(), false},
           {nullptr, &wargaming(), true},
           {nullptr, &lesta(), false},
           {"ok", &lesta(), true}}) {
    nlohmann::json answer = {{"data", good_data}};
    if (!status.is_null()) answer["status"] = status;
    EXPECT_EQ(merge_tank_statistics_answer(answer, *publisher, 100, list), accepted) << answer;
  }
}

// A tank whose request never succeeds, and a tester check that fails: the other
// tank's numbers still arrive and the step succeeds.
TEST_F(TankStatistics, AFailedTankLeavesOnlyItsPlayersOut) {
  api.set_tankstats(R"({"100":{"1000":{"all":{"battles":10,"wins":4}},
                                "1001":{"all":{"battles":20,"wins":15}}},
                        "200":{"1002":{"all":{"battles":5,"wins":5}}}})");
  api.add_faults(R"([{"kind":"status","code":502,"path":"/wotb/account/tankstats/",
                      "query":{"tank_id":"200"},"times":-1},
                     {"kind":"status_value","value":"error","path":"/wotb/account/tankstats/",
                      "query":{"tank_id":"64001"},"times":-1}])");
  PlayersList list = players(4);
  list[0].tank_id = list[1].tank_id = 100;
  list[2].tank_id = 200;  // list[3] has no tank id
  const AwaitTestTanks test_tanks = [](PlayersList&) { return std::vector<std::uint16_t>{64001}; };
  ASSERT_TRUE(
      fetch_statistics_and_mark_testers(list, target(wargaming()), test_tanks, timing, timing, true)
          .ok);
  EXPECT_EQ(list[0].tank_battles, 10u);
  EXPECT_EQ(list[0].tank_win_rate, 40.0f);
  EXPECT_EQ(list[1].tank_battles, 20u);
  EXPECT_EQ(list[1].tank_win_rate, 75.0f);
  EXPECT_FALSE(list[2].tank_battles || list[2].tank_win_rate);
  EXPECT_FALSE(list[3].tank_battles);
  EXPECT_TRUE(list[0].battles) << "the statistics were applied";
  EXPECT_TRUE(logged("[tank_stats] no answer for tank_id=200, left out")) << log.text();
  EXPECT_TRUE(logged("[tester_check] Error: tester check: api status not ok")) << log.text();
  // The tank lines come between the statistics and the tester check.
  const std::string text = log.text();
  EXPECT_LT(text.find("/wotb/account/info/"), text.find("[tank_stats] GET"));
  EXPECT_LT(text.find("[tank_stats] no answer"), text.find("[tester_check] Found"));
  int tank_requests = 0;
  for (const auto& request : api.requests()) {
    if (request.path == "/wotb/account/tankstats/" && request.params.at("tank_id") != "64001") {
      ++tank_requests;
    }
  }
  EXPECT_EQ(tank_requests, 1 + 10) << "tank 100 once, tank 200 with every attempt";
}

}  // namespace
}  // namespace quillfen::publisher_api
