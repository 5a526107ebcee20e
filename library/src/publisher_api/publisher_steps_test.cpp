#include "library/src/publisher_api/publisher_steps.h"

#include "library/src/publisher_api/publisher_api.h"
#include "library/src/publisher_api/request_limiter.h"
#include "test_support/publisher_api_fixture.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <utility>

namespace quillfen::publisher_api {
namespace {

using PublisherSteps = PublisherApiTest;

AwaitTestTanks known(std::vector<std::uint16_t> tanks) {
  return [tanks](PlayersList&) { return tanks; };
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
    ASSERT_TRUE(fetch_statistics_and_mark_testers(list, target(wargaming(), fresh), known(tanks),
                                                  timing, timing)
                    .ok);
    EXPECT_EQ(test::sorted_request_keys(fresh.requests()), requests);
    EXPECT_EQ(case_log.lines(), lines);
    for (const auto& record : list) {
      EXPECT_EQ(record.is_tester, record.account_id == 1001 || record.account_id == 1249)
          << record.account_id;
    }
  }
}

// Every request of both steps goes through the per-id limiter: 26 requests on one
// id at ten per second take two and a half seconds, and none is refused. The
// stand-in stamps each request when its handler gets round to it, which on a busy
// machine can be late by more than the limiter's 50 ms of slack; its window is
// therefore 150 ms short of a second. That a token never comes back within a
// second and the slack is checked where no network jitter enters
// (request_limiter_test.cpp).
TEST_F(PublisherSteps, APublisherLimitOfTenPerSecondRefusesNothing) {
  api.set_rate_limit(10, /*refuse=*/true, std::chrono::milliseconds(850));
  api.set_tankstats(R"({"60024":{"1013":{"all":{"battles":2}}}})");
  PlayersList list = players(14);
  std::vector<std::uint16_t> tanks;
  for (std::uint16_t t = 60000; t < 60025; ++t) tanks.push_back(t);
  ASSERT_TRUE(
      fetch_statistics_and_mark_testers(list, target(wargaming()), known(tanks), timing, timing)
          .ok);
  const auto seen = api.requests();
  EXPECT_EQ(seen.size(), 26u);
  for (const auto& request : seen) EXPECT_FALSE(request.limited) << request.params.at("tank_id");
  EXPECT_TRUE(pauses_ms.empty()) << "no attempt failed";
  EXPECT_TRUE(list[13].is_tester) << "the last tank's answer counts";
  EXPECT_EQ(log.text().find("Error"), std::string::npos) << log.text();
}

// Another export of the same context that holds an application id's whole
// budget: it takes a token of that id from `limiter` now and every 50 ms after,
// so no request of the id can start until the holder is destroyed or, at the
// latest, `limit` has passed.
class IdBudgetHeld {
 public:
  IdBudgetHeld(RequestLimiter& limiter, std::string id,
               std::chrono::seconds limit = std::chrono::seconds(10))
      : limiter_(limiter), id_(std::move(id)) {
    take();
    const auto until = std::chrono::steady_clock::now() + limit;
    holder_ = std::thread([this, until] {
      while (std::chrono::steady_clock::now() < until &&
             released_.wait_for(std::chrono::milliseconds(50))) {
        take();
      }
    });
  }
  ~IdBudgetHeld() {
    released_.raise();
    holder_.join();
  }
  IdBudgetHeld(const IdBudgetHeld&) = delete;
  IdBudgetHeld& operator=(const IdBudgetHeld&) = delete;

 private:
  // A budget far above any request limit: the holder never waits for a token.
  void take() { limiter_.acquire(id_, 1'000'000, never_); }

  RequestLimiter& limiter_;
  std::string id_;
  StopSignal never_;
  StopSignal released_;
  std::thread holder_;
};

// The first answer fails while later requests wait for the tokens of an id that
// another export holds: the step ends with that failure and nothing still queued
// is ever sent. The queued requests wait on the holder, not on a clock, so a slow
// machine has ten seconds to bring the failure home. One row per client that
// queues requests behind the limiter.
TEST_F(PublisherSteps, FirstAnswerFailsAndQueuedRequestsAreNeverSent) {
  struct Case {
    const char* name;
    std::vector<std::string> wg_ids;  // empty: the fixture's wg0..wg7
    const char* held_id;
    const char* fault;
    std::size_t players;
    // Runs the step; the failure it reports, or nothing for a step that reports none.
    std::function<std::optional<StepResult>(PlayersList&, const ApiTarget&)> run;
    const char* message;  // nullptr: not checked
    std::optional<FailureCause> cause;
    std::vector<std::string> requests;  // the request keys, sorted
    std::vector<std::string> lines;     // "{base}" stands for the stand-in's URL; empty: not checked
  };
  const std::string first_hundred = id_range(1000, 1099);
  const std::string fourteen = id_range(1000, 1013);
  const Case cases[] = {
      {"statistics: the second batch waits for the second id",
       {"statsfree", "statsheld"}, "statsheld",
       R"([{"kind":"api_error","code":407,"message":"INVALID_APPLICATION_ID"}])", 150,
       [this](PlayersList& list, const ApiTarget& on) -> std::optional<StepResult> {
         return statistics_step(list, on);
       },
       "wg api error: ? - INVALID_APPLICATION_ID", FailureCause::application_id_refused,
       {test::request_key("/wotb/account/info/", "statsfree", first_hundred)},
       {"[wg] GET {base}/wotb/account/info/?application_id=***&account_id=" + first_hundred}},
      // The tester check takes the third id of four and the fourth.
      {"statistics then tester check: the tester requests wait for the third id",
       {"stepsfree", "stepsspare", "stepsheld", "stepslast"}, "stepsheld",
       R"([{"kind":"api_error","code":407,"message":"INVALID_APPLICATION_ID"}])", 14,
       [this](PlayersList& list, const ApiTarget& on) -> std::optional<StepResult> {
         return fetch_statistics_and_mark_testers(list, on, known({1, 2, 3}), timing, timing);
       },
       nullptr, FailureCause::application_id_refused,
       {test::request_key("/wotb/account/info/", "stepsfree", fourteen)},
       {"[wg] GET {base}/wotb/account/info/?application_id=***&account_id=" + fourteen}},
      {"tester check: tank 1's second batch waits for the second id, the rest behind it",
       {}, "wg7",
       R"([{"kind":"status_value","value":"error","query":{"tank_id":"1"}}])", 150,
       [this](PlayersList& list, const ApiTarget& on) -> std::optional<StepResult> {
         tester_check_step(list, on, {1, 2, 3, 4, 5});
         return std::nullopt;
       },
       nullptr, std::nullopt,
       {test::request_key("/wotb/account/tankstats/", "wg6", first_hundred, "1")},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::StandinApi fresh;
    ApiTarget on = target(wargaming(), fresh);
    on.requests_per_second = 1;
    if (!c.wg_ids.empty()) on.application_ids = c.wg_ids;
    fresh.add_faults(c.fault);
    test::LibraryLogCapture case_log;
    pauses_ms.clear();
    PlayersList list = players(c.players);
    std::optional<StepResult> result;
    {
      const IdBudgetHeld held(limiter, c.held_id);
      result = c.run(list, on);
    }
    if (result) {
      EXPECT_FALSE(result->ok);
      if (c.message != nullptr) {
        EXPECT_EQ(result->message, c.message);
      }
      EXPECT_EQ(result->cause, c.cause);
    }
    EXPECT_EQ(test::sorted_request_keys(fresh.requests()), c.requests);
    EXPECT_TRUE(pauses_ms.empty()) << "a refusal is an answer, not a failed attempt";
    if (!c.lines.empty()) {
      std::vector<std::string> lines;
      for (std::string line : c.lines) {
        lines.push_back(line.replace(line.find("{base}"), 6, fresh.base_url()));
      }
      EXPECT_EQ(case_log.lines(), lines) << "only the first request's GET line";
    }
  }
}

}  // namespace
}  // namespace quillfen::publisher_api
