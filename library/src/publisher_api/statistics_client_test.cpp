#include "library/src/publisher_api/statistics_client.h"

#include "library/src/publisher_api/publisher_api.h"
#include "test_support/publisher_api_fixture.h"

#include <nlohmann/json.hpp>

namespace quillfen::publisher_api {
namespace {

using Json = nlohmann::json;

// ---- one answer merged into the records (no network) ---------------------------

struct MergeCase {
  const char* name;
  const char* value;  // the JSON under data/"1"; nullptr: no member at all
  const Publisher* publisher;
  std::optional<std::uint32_t> battles;
  std::optional<float> win_rate;
  std::optional<float> avg_damage;
  std::optional<std::string> nickname;
};

TEST(StatisticsMerge, EachShapeOfAnAccountValue) {
  // The record starts with battles 7, win rate 1, damage 2 and no nickname.
  const std::optional<std::uint32_t> kept_b = 7;
  const std::optional<float> kept_w = 1.0f, kept_d = 2.0f, none_f;
  const std::optional<std::uint32_t> none_b;
  const std::optional<std::string> no_nick;
  const Publisher* const wg = &wargaming();
  const Publisher* const ls = &lesta();
  const MergeCase cases[] = {
      {"counts", R"({"statistics":{"all":{"battles":200,"wins":101,"damage_dealt":250000}}})",
       wg, 200, 50.5f, 1250.0f, no_nick},
      {"float battles count as 0", R"({"statistics":{"all":{"battles":12.0,"wins":5}}})", wg,
       0, none_f, none_f, no_nick},
      {"empty all", R"({"statistics":{"all":{}}})", wg, 0, none_f, none_f, no_nick},
      {"negative and string members count as 0",
       R"({"statistics":{"all":{"battles":4,"wins":-1,"damage_dealt":"9"}}})", wg, 4, 0.0f,
       0.0f, no_nick},
      {"low 32 bits of a huge count", R"({"statistics":{"all":{"battles":4294967298,"wins":1}}})",
       wg, 2, 50.0f, 0.0f, no_nick},
      {"numbers beyond 64 bits count as 0",
       R"({"statistics":{"all":{"battles":99999999999999999999999,"wins":1}}})", wg, 0, none_f,
       none_f, no_nick},
      {"64-bit damage", R"({"statistics":{"all":{"battles":1,"damage_dealt":8589934592}}})",
       wg, 1, 0.0f, 8589934592.0f, no_nick},
      {"null clears (WG keeps no nickname)", "null", wg, none_b, none_f, none_f, no_nick},
      {"null on Lesta names the record", "null", ls, none_b, none_f, none_f,
       std::string("Press Acc/Error")},
      {"absent member", nullptr, wg, kept_b, kept_w, kept_d, no_nick},
      {"statistics not an object", R"({"statistics":[1]})", wg, kept_b, kept_w, kept_d,
       no_nick},
      {"all missing", R"({"statistics":{"frags":1}})", wg, kept_b, kept_w, kept_d, no_nick},
      {"all not an object", R"({"statistics":{"all":5}})", wg, kept_b, kept_w, kept_d,
       no_nick},
      {"array value", R"([{"statistics":{"all":{"battles":3}}}])", wg, kept_b, kept_w, kept_d,
       no_nick},
      {"WG ignores the nickname", R"({"nickname":"Bob"})", wg, kept_b, kept_w, kept_d,
       no_nick},
      {"Lesta takes the nickname even without statistics", R"({"nickname":"Боб","statistics":7})",
       ls, kept_b, kept_w, kept_d, std::string("Боб")},
      {"Lesta nickname that is not a string", R"({"nickname":5})", ls, kept_b, kept_w, kept_d,
       no_nick},
  };
  for (const auto& c : cases) {
    PlayersList players(2);
    players[0].account_id = 1;
    players[0].battles = 7;
    players[0].win_rate = 1.0f;
    players[0].avg_damage = 2.0f;
    players[1].account_id = 2;
    Json answer = {{"status", "ok"}, {"data", Json::object()}};
    if (c.value != nullptr) answer["data"]["1"] = Json::parse(c.value);
    merge_statistics_answer(players, answer, *c.publisher);
    EXPECT_EQ(players[0].battles, c.battles) << c.name;
    EXPECT_EQ(players[0].win_rate, c.win_rate) << c.name;
    EXPECT_EQ(players[0].avg_damage, c.avg_damage) << c.name;
    EXPECT_EQ(players[0].nickname, c.nickname) << c.name;
    EXPECT_FALSE(players[1].battles) << c.name << ": another record changed";
  }
}

TEST(StatisticsMerge, KnownNicknameIsKeptAndBadDataChangesNothing) {
  PlayersList players(1);
  players[0].account_id = 5;
  players[0].nickname = "Known";
  merge_statistics_answer(players, Json::parse(R"({"data":{"5":null}})"), lesta());
  EXPECT_EQ(players[0].nickname, "Known");
  merge_statistics_answer(players, Json::parse(R"({"data":{"5":{"nickname":"Other"}}})"), lesta());
  EXPECT_EQ(players[0].nickname, "Known");

  players[0].battles = 3;
  for (const char* answer : {R"({"data":[1]})", R"({"data":null})", R"({})", R"([])", R"(7)"}) {
    merge_statistics_answer(players, Json::parse(answer), wargaming());
    EXPECT_EQ(players[0].battles, 3u) << answer;
  }
}

TEST(StatisticsStatus, EachPublishersRules) {
  struct Case {
    const char* answer;
    const Publisher* publisher;
    const char* failure;  // nullptr: accepted
  };
  const Publisher* const wg = &wargaming();
  const Publisher* const ls = &lesta();
  const Case cases[] = {
      {R"({"status":"ok"})", wg, nullptr},
      {R"({"data":{}})", wg, nullptr},
      {R"({"status":5})", wg, nullptr},
      {R"([1,2])", wg, nullptr},
      {R"({"status":"error","error":{"code":407,"message":"INVALID_APPLICATION_ID"}})", wg,
       "wg api error: ? - INVALID_APPLICATION_ID"},
      {R"({"status":"error","error":{"code":"407","message":"M"}})", wg, "wg api error: 407 - M"},
      {R"({"status":"error"})", wg, "wg api error: ? - "},
      {R"({"status":"error","error":"text"})", wg, "wg api error: ? - "},
      {R"({"status":"ok"})", ls, nullptr},
      {R"({"data":{}})", ls, "lesta api status not ok"},
      {R"({"status":"OK"})", ls, "lesta api status not ok"},
      {R"({"status":1})", ls, "lesta api status not ok"},
  };
  for (const auto& c : cases) {
    const StepResult result = check_statistics_status(Json::parse(c.answer), *c.publisher);
    if (c.failure == nullptr) {
      EXPECT_TRUE(result.ok) << c.answer << ": " << result.message;
    } else {
      EXPECT_FALSE(result.ok) << c.answer;
      EXPECT_EQ(result.message, c.failure) << c.answer;
    }
  }
}

// ---- against the stand-in API --------------------------------------------------

using StatisticsClient = PublisherApiTest;

TEST_F(StatisticsClient, BatchesOfHundredInListOrderWithRotatingIds) {
  struct Case {
    std::size_t players;
    std::vector<std::size_t> batch_sizes;
    std::vector<std::string> ids;
  };
  const Case cases[] = {
      {250, {100, 100, 50}, {"wg0", "wg1", "wg2"}},
      {801, {100, 100, 100, 100, 100, 100, 100, 100, 1},
       {"wg0", "wg1", "wg2", "wg3", "wg4", "wg5", "wg6", "wg7", "wg0"}},
  };
  for (const auto& c : cases) {
    test::StandinApi fresh;  // a session of its own per case
    PlayersList list = players(c.players);
    std::reverse(list.begin(), list.end());  // list order, not id order
    ASSERT_TRUE(statistics_step(list, target(wargaming(), fresh)).ok);
    // The batches are in flight together: compare what was asked, not the order.
    const auto seen = fresh.requests();
    std::vector<std::string> expected;
    std::size_t next = 0;
    for (std::size_t i = 0; i < c.batch_sizes.size(); ++i) {
      const std::size_t end = next + c.batch_sizes[i];
      expected.push_back(test::request_key("/wotb/account/info/", c.ids[i],
                                           joined_account_ids(account_ids_of(list), next, end)));
      next = end;
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(test::sorted_request_keys(seen), expected);
    for (const auto& request : seen) {
      EXPECT_EQ(request.params.size(), 2u) << "no field filter or other parameter";
      EXPECT_EQ(request.user_agent, "Quillfen by Zorvik/1.0");
    }
    for (const auto& record : list) {
      ASSERT_TRUE(record.battles.has_value()) << record.account_id;
    }
  }
  EXPECT_TRUE(pauses_ms.empty());
  // The log shows each URL with the id masked, and never an id itself, batch by
  // batch in list order whatever order the answers came in.
  const auto lines = log.lines();
  ASSERT_EQ(lines.size(), 12u) << log.text();
  for (const auto& line : lines) {
    EXPECT_EQ(line.rfind("[wg] GET http://127.0.0.1:", 0), 0u) << line;
    EXPECT_NE(line.find("/wotb/account/info/?application_id=***&account_id="), std::string::npos)
        << line;
    EXPECT_EQ(line.find("application_id=wg"), std::string::npos) << line;
  }
  EXPECT_NE(lines[0].find("account_id=1249,"), std::string::npos) << lines[0];
  EXPECT_NE(lines[2].find("account_id=1049,"), std::string::npos) << lines[2];
  EXPECT_NE(lines[11].find("account_id=1000"), std::string::npos) << lines[11];
}

// A failed attempt (an error status, a body that is no JSON, no answer within the
// limit, an endless body) and a request-limit answer are tried again after pauses
// that grow by 400 ms; the answer that finally comes counts. The log names the
// first failure and every second one after it, and each request-limit answer.
TEST_F(StatisticsClient, FailedAttemptsAreRetriedWithGrowingPauses) {
  struct Case {
    const char* faults;
    const char* account;  // the stand-in's record of account 1000
    std::uint32_t battles;
    float win_rate;
    float avg_damage;
    std::vector<long long> pauses;
    std::vector<std::string> failure_lines;  // after the GET line, each ending in the URL
  };
  const Case cases[] = {
      {R"([{"kind":"status","code":502,"path":"/wotb/"},
           {"kind":"non_json","path":"/wotb/"},
           {"kind":"timeout","seconds":10,"path":"/wotb/"},
           {"kind":"huge","bytes":1073741824,"chunk_delay_ms":100,"path":"/wotb/"},
           {"kind":"status","code":599,"path":"/wotb/"}])",
       R"({"statistics":{"all":{"battles":200,"wins":101,"damage_dealt":250000}}})", 200, 50.5f,
       1250.0f, {400, 800, 1200, 1600, 2000},
       {"[wg] http=502 Bad Gateway for {url} (attempt 1/10)",
        "[wg] network error for {url} (attempt 3/10)",
        "[wg] http=599 <unknown status code> for {url} (attempt 5/10)"}},
      {R"([{"kind":"api_error","code":407,"message":"REQUEST_LIMIT_EXCEEDED","times":2}])",
       R"({"statistics":{"all":{"battles":10,"wins":5}}})", 10, 50.0f, 0.0f, {400, 800},
       {"[wg] request limit exceeded for {url} (attempt 1/10)",
        "[wg] request limit exceeded for {url} (attempt 2/10)"}},
  };
  // The limit ends the unanswered and the endless attempts; it binds the attempt
  // that succeeds too, so it leaves room for a loaded machine.
  timing.request_limit = std::chrono::milliseconds(2500);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.faults);
    test::StandinApi fresh;
    fresh.add_faults(c.faults);
    fresh.set_accounts(std::string(R"({"1000":)") + c.account + "}");
    test::LibraryLogCapture case_log;
    pauses_ms.clear();
    PlayersList list = players(1);
    ASSERT_TRUE(statistics_step(list, target(wargaming(), fresh)).ok);
    EXPECT_EQ(list[0].battles, c.battles);
    EXPECT_EQ(list[0].win_rate, c.win_rate);
    EXPECT_EQ(list[0].avg_damage, c.avg_damage);
    EXPECT_EQ(pauses_ms, c.pauses);
    const std::string url =
        fresh.base_url() + "/wotb/account/info/?application_id=***&account_id=1000";
    std::vector<std::string> lines = {"[wg] GET " + url};
    for (std::string line : c.failure_lines) {
      lines.push_back(line.replace(line.find("{url}"), 5, url));
    }
    EXPECT_EQ(case_log.lines(), lines);
  }
}

TEST_F(StatisticsClient, TenFailedAttemptsFailTheStep) {
  for (const auto& [publisher, name] :
       {std::pair{&wargaming(), "wg"}, std::pair{&lesta(), "lesta"}}) {
    test::StandinApi fresh;
    fresh.add_faults(R"([{"kind":"status","code":503,"times":-1}])");
    pauses_ms.clear();
    PlayersList list = players(3);
    const StepResult result = statistics_step(list, target(*publisher, fresh));
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.message, std::string(name) + " api retries exhausted");
    EXPECT_EQ(fresh.requests().size(), 10u);
    EXPECT_EQ(pauses_ms,
              (std::vector<long long>{400, 800, 1200, 1600, 2000, 2400, 2800, 3200, 3600}));
    const std::string url =
        fresh.base_url() + "/wotb/account/info/?application_id=***&account_id=1000,1001,1002";
    EXPECT_TRUE(logged("[" + std::string(name) + "] http=503 Service Unavailable for " + url +
                       " (attempt 10/10)"))
        << log.text();
  }
}

TEST_F(StatisticsClient, NoAnswerWithinTheLimitIsANetworkError) {
  api.add_faults(R"([{"kind":"timeout","seconds":20,"path":"/wotb/"}])");
  // Well below the 20 s of silence, with room for the second attempt to succeed on
  // a loaded machine.
  timing.request_limit = std::chrono::milliseconds(2500);
  PlayersList list = players(1);
  ASSERT_TRUE(statistics_step(list, target(lesta())).ok);
  EXPECT_TRUE(logged("[lesta] network error for " + api.base_url() +
                     "/wotb/account/info/?application_id=***&account_id=1000 (attempt 1/10)"))
      << log.text();
}

TEST_F(StatisticsClient, LestaStatusThatIsNotOkFailsTheStep) {
  api.add_faults(R"([{"kind":"status_value","value":"error"}])");
  PlayersList list = players(150);
  EXPECT_EQ(statistics_step(list, target(lesta())).message, "lesta api status not ok");
}

TEST_F(StatisticsClient, LestaFillsNicknamesAcrossBatches) {
  api.set_accounts(R"({"1000":null,
                       "1001":{"nickname":"Пётр","statistics":{"all":{"battles":0}}},
                       "1149":{"nickname":"Last","statistics":{"all":{"battles":3,"wins":3}}}})");
  PlayersList list = players(150);
  list[1].nickname.reset();
  ASSERT_TRUE(statistics_step(list, target(lesta())).ok);
  EXPECT_EQ(list[0].nickname, "Press Acc/Error");
  EXPECT_TRUE(list[0].statistics_failed);
  EXPECT_FALSE(list[0].battles);
  EXPECT_FALSE(list[1].statistics_failed);
  EXPECT_EQ(list[1].nickname, "Пётр");
  EXPECT_EQ(list[1].battles, 0u);
  EXPECT_FALSE(list[1].win_rate);
  EXPECT_FALSE(list[1].avg_damage);
  EXPECT_EQ(list[149].nickname, "Last");
  EXPECT_EQ(list[149].win_rate, 100.0f);
  EXPECT_EQ(list[2].nickname, "player_1002");  // the stand-in's generated record
  EXPECT_EQ(test::sorted_request_keys(api.requests()),
            (std::vector<std::string>{
                test::request_key("/wotb/account/info/", "ls0", id_range(1000, 1099)),
                test::request_key("/wotb/account/info/", "ls1", id_range(1100, 1149))}));
}

TEST_F(StatisticsClient, BadAnswersOfAnyShapeGiveACorrectResult) {
  const std::string deep = std::string(200000, '[') + std::string(200000, ']');
  const Json odd = {
      {"status", "ok"},
      {"data",
       {{"1001", {{"statistics", {{"all", {{"battles", 12.5}, {"wins", 3}}}}}}},
        {"1002",
         {{"statistics",
           {{"all", {{"battles", 4294967299ull}, {"wins", "x"}, {"damage_dealt", -5}}}}}}},
        {"1003", {{"statistics", {{"all", {{"battles", 10}, {"wins", 4}, {"damage_dealt", 1}}}}}}},
        {"1004", "text"}}}};
  // The deep value is spliced in as text: the answer parser must survive it.
  std::string body = odd.dump();
  const std::string data_open = "\"data\":{";
  body.insert(body.find(data_open) + data_open.size(), "\"1000\":" + deep + ",");
  api.add_faults(Json::array({{{"kind", "body"}, {"body", R"({"status":"ok","data":{"10)"}},
                              {{"kind", "body"}, {"body", body}}})
                     .dump());
  PlayersList list = players(5);
  list[0].battles = 9;
  ASSERT_TRUE(statistics_step(list, target(wargaming())).ok);
  EXPECT_EQ(pauses_ms, std::vector<long long>{400}) << "the cut-off answer is retried";
  EXPECT_EQ(list[0].battles, 9u) << "a nested array is not an account record";
  EXPECT_EQ(list[1].battles, 0u);
  EXPECT_FALSE(list[1].win_rate);
  EXPECT_EQ(list[2].battles, 3u);
  EXPECT_EQ(list[2].win_rate, 0.0f);
  EXPECT_EQ(list[2].avg_damage, 0.0f);
  EXPECT_EQ(list[3].win_rate, 40.0f);
  EXPECT_EQ(list[3].avg_damage, 0.1f);
  EXPECT_FALSE(list[4].battles);
  EXPECT_EQ(log.lines().size(), 1u) << log.text();
}

TEST_F(StatisticsClient, WithoutApplicationIdsItFailsAtOnceAndSaysHowToSetThem) {
  const std::string how = " to a comma-separated list of application ids, enter one when Run "
                          "asks for it, or set the CMake cache value of the same name";
  struct Case {
    const Publisher* publisher;
    const char* message;
    std::string line;
  };
  const Case cases[] = {
      {&wargaming(), "wg api application id not configured",
       "[wg] no application id configured: set QUILLFEN_WG_APPLICATION_IDS" + how},
      {&lesta(), "lesta api application id not configured",
       "[lesta] no application id configured: set QUILLFEN_LESTA_APPLICATION_IDS" + how},
  };
  for (const Case& c : cases) {
    ApiTarget none = target(*c.publisher);
    none.application_ids.clear();
    test::LibraryLogCapture case_log;
    PlayersList empty;
    const StepResult result = statistics_step(empty, none);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.message, c.message);
    EXPECT_EQ(case_log.lines(), std::vector<std::string>{c.line});
  }
  EXPECT_TRUE(api.requests().empty());
}

TEST_F(StatisticsClient, NoRecordsNoRequest) {
  PlayersList empty;
  EXPECT_TRUE(statistics_step(empty, target(wargaming())).ok);
  EXPECT_TRUE(api.requests().empty());
  EXPECT_TRUE(log.lines().empty());
}

// What the front end tells the player comes from these causes.
TEST_F(StatisticsClient, EachFailureNamesItsCause) {
  struct Case {
    const char* faults;
    const Publisher* publisher;
    FailureCause cause;
  };
  const Publisher* const wg = &wargaming();
  const Publisher* const ls = &lesta();
  const Case cases[] = {
      {R"([{"kind":"api_error","code":407,"message":"INVALID_APPLICATION_ID"}])", wg,
       FailureCause::application_id_refused},
      {R"([{"kind":"api_error","code":407,"message":"INVALID_APPLICATION_ID"}])", ls,
       FailureCause::application_id_refused},
      {R"([{"kind":"api_error","code":407,"message":"REQUEST_LIMIT_EXCEEDED","times":-1}])",
       wg, FailureCause::request_limit},
      {R"([{"kind":"api_error","code":504,"message":"SOURCE_NOT_AVAILABLE"}])", ls,
       FailureCause::api_error},
      {R"([{"kind":"status_value","value":"error"}])", ls, FailureCause::api_error},
      {R"([{"kind":"status","code":503,"times":-1}])", wg, FailureCause::api_error},
      {R"([{"kind":"non_json","times":-1}])", wg, FailureCause::api_error},
      {R"([{"kind":"status","code":502,"times":9},{"kind":"drop"}])", wg,
       FailureCause::api_unreachable},
  };
  for (const Case& c : cases) {
    test::StandinApi fresh;
    fresh.add_faults(c.faults);
    PlayersList list = players(2);
    const StepResult result = statistics_step(list, target(*c.publisher, fresh));
    EXPECT_FALSE(result.ok) << c.faults;
    EXPECT_EQ(result.cause, c.cause) << c.faults;
  }
  ApiTarget none = target(wargaming());
  none.application_ids.clear();
  PlayersList list = players(1);
  EXPECT_EQ(statistics_step(list, none).cause, FailureCause::no_application_id);
}

}  // namespace
}  // namespace quillfen::publisher_api
