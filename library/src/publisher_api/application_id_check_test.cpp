#include "library/src/publisher_api/application_id_check.h"

#include "test_support/publisher_api_fixture.h"

namespace quillfen::publisher_api {
namespace {

using namespace std::chrono_literals;

using ApplicationIdCheck = PublisherApiTest;

TEST_F(ApplicationIdCheck, NamesEachOutcome) {
  api.set_valid_application_ids(R"(["good"])");
  const ApiTarget wg = target(wargaming());
  ApiTarget ls = target(lesta());
  ls.origin = api.lesta_base_url();
  EXPECT_EQ(check_application_id(wg, "good"), FailureCause::none);
  EXPECT_EQ(check_application_id(ls, "good"), FailureCause::none);
  EXPECT_EQ(check_application_id(wg, "wrong"), FailureCause::application_id_refused);
  EXPECT_EQ(check_application_id(wg, ""), FailureCause::no_application_id);
  // One fault for each of the next three checks, in order: an error message in the answer, a 502
  // status, and an answer that comes too late.
  api.add_faults(R"([{"kind":"api_error","code":407,"message":"REQUEST_LIMIT_EXCEEDED"},
                     {"kind":"status","code":502},
                     {"kind":"timeout","seconds":5}])");
  EXPECT_EQ(check_application_id(wg, "good"), FailureCause::request_limit);
  EXPECT_EQ(check_application_id(wg, "good"), FailureCause::api_error);
  EXPECT_EQ(check_application_id(wg, "good", 500ms), FailureCause::api_unreachable);
  ApiTarget no_client = wg;
  no_client.make_http_client = nullptr;
  EXPECT_EQ(check_application_id(no_client, "good"), FailureCause::api_error);

  const auto seen = api.requests();
  // Nine checks minus... the empty id and the missing client send nothing, which leaves two
  // accepted, one refused and three faulty requests.
  ASSERT_EQ(seen.size(), 6u) << "one attempt each, none without an id or a client";
  for (const auto& request : seen) {
    EXPECT_EQ(request.path, "/wotb/encyclopedia/vehicles/");
    EXPECT_EQ(request.params.at("tank_id"), "1");
    EXPECT_EQ(request.params.at("fields"), "tank_id");
    EXPECT_EQ(request.user_agent, "Quillfen by Zorvik/1.0");
  }
  EXPECT_TRUE(pauses_ms.empty());
  const std::string get = "check application id: GET ";
  const std::string query =
      "/wotb/encyclopedia/vehicles/?application_id=***&tank_id=1&fields=tank_id";
  const auto lines = log.lines();
  // The first two checks write two lines each: the GET with the masked id, then the outcome.
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 4),
            (std::vector<std::string>{"[wg] " + get + api.base_url() + query,
                                      "[wg] application id accepted",
                                      "[lesta] " + get + api.lesta_base_url() + query,
                                      "[lesta] application id accepted"}));
  // Without a client no GET line is written, but the outcome still is.
  EXPECT_EQ(lines.back(), "[wg] application id api error");
  EXPECT_EQ(log.text().find("good"), std::string::npos) << "the id never reaches the log";
}

}  // namespace
}  // namespace quillfen::publisher_api
