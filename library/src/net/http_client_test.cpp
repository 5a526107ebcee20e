// The platform's HTTP backend against the stand-in API: natively libcurl, under
// Wine WinHTTP. The same expectations hold for both.
#include "library/src/net/http_client.h"

#include "test_support/standin_api.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace quillfen::net {
namespace {

using namespace std::chrono_literals;

std::unique_ptr<HttpClient> client_with(std::chrono::milliseconds limit, std::string agent = {},
                                        std::size_t max_body = std::size_t{32} << 20) {
  HttpClientOptions options;
  options.total_limit = limit;
  options.user_agent = std::move(agent);
  options.max_body_bytes = max_body;
  auto client = make_http_client(options);
  // EXPECT rather than ASSERT, because gtest's fatal macros return void and do not compile in a
  // function that returns a value.
  EXPECT_NE(client, nullptr);
  return client;
}

// The number is kept even when there is no phrase for it, so 0, the status of a request that got
// no answer, still gives readable text.
TEST(StatusWithReason, StandardPhraseOrUnknown) {
  EXPECT_EQ(status_with_reason(200), "200 OK");
  EXPECT_EQ(status_with_reason(404), "404 Not Found");
  EXPECT_EQ(status_with_reason(503), "503 Service Unavailable");
  EXPECT_EQ(status_with_reason(599), "599 <unknown status code>");
  EXPECT_EQ(status_with_reason(0), "0 <unknown status code>");
}

TEST(HttpClient, GetsBodyAndSendsTheUserAgentOnlyWhenGiven) {
  test::StandinApi api;
  api.set_manifest("{\"version\":\"1.8.0\"}");
  auto with_agent = client_with(5s, "Quillfen test/1.0");
  auto without_agent = client_with(5s);
  const auto a = with_agent->get(api.url("/version.json"));
  const auto b = without_agent->get(api.url("/version.json"));
  for (const auto* response : {&a, &b}) {
    EXPECT_EQ(response->outcome, HttpOutcome::ok);
    EXPECT_EQ(response->status, 200);
    EXPECT_EQ(response->body, "{\"version\":\"1.8.0\"}");
  }
  // The two gets ran one after the other, so seen[0] belongs to with_agent and seen[1] to
  // without_agent.
  const auto seen = api.requests();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_TRUE(seen[0].has_user_agent);
  EXPECT_EQ(seen[0].user_agent, "Quillfen test/1.0");
  // The header must be missing, not present and empty. On Windows an empty agent reaches
  // WinHttpOpen as a null pointer for this reason.
  EXPECT_FALSE(seen[1].has_user_agent) << seen[1].user_agent;
}

TEST(HttpClient, ReusesOneConnectionAcrossRequests) {
  test::StandinApi api;
  auto client = client_with(5s);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(client->get(api.url("/version.json")).outcome, HttpOutcome::ok);
  }
  const auto seen = api.requests();
  ASSERT_EQ(seen.size(), 3u);
  // The WinHTTP backend opens a new request handle for each get, so an equal port can only come
  // from the session's pool of kept-alive connections.
  EXPECT_EQ(seen[0].client_port, seen[1].client_port);
  EXPECT_EQ(seen[1].client_port, seen[2].client_port);
}

TEST(HttpClient, ServesSeveralThreadsAtOnceFromOnePoolOfConnections) {
  test::StandinApi api;
  // Slow answers, so that the threads' requests overlap on the server.
  api.add_faults(R"([{"kind":"slow","ms":150,"times":-1}])");
  auto client = client_with(5s, "Quillfen test/1.0");
  constexpr int threads = 6, rounds = 3;
  // Sized before the threads start, so the outer vector never reallocates and each thread appends
  // only to its own element; that is why no lock is needed.
  std::vector<std::vector<HttpResponse>> responses(threads);
  {
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
      // t is captured by value because the loop goes on changing it while the threads run; the
      // captures by reference hold because the workers are joined before this scope ends.
      workers.emplace_back([&, t] {
        for (int r = 0; r < rounds; ++r) {
          responses[t].push_back(client->get(api.url("/version.json?thread=" + std::to_string(t))));
        }
      });
    }
    for (auto& worker : workers) worker.join();
  }
  for (const auto& of_thread : responses) {
    for (const auto& response : of_thread) {
      EXPECT_EQ(response.outcome, HttpOutcome::ok);
      EXPECT_NE(response.body.find("version"), std::string::npos);
    }
  }
  const auto seen = api.requests();
  // 6 threads times 3 rounds is 18, so a request lost or sent twice shows up here.
  ASSERT_EQ(seen.size(), std::size_t{threads * rounds});
  std::set<int> connections;
  for (const auto& request : seen) {
    connections.insert(request.client_port);
    EXPECT_EQ(request.user_agent, "Quillfen test/1.0");
  }
  // Each thread's later requests reuse a connection a finished request left.
  EXPECT_GT(connections.size(), 1u) << "the requests did not run at once";
  // A thread has at most one request in flight, so 6 connections are enough; a new one per request
  // would give 18.
  EXPECT_LE(connections.size(), std::size_t{threads}) << "connections were not reused";
}

TEST(HttpClient, ARequestMayBringItsOwnLimit) {
  test::StandinApi api;
  api.add_faults(R"([{"kind":"timeout","seconds":30}])");
  auto client = client_with(60s);
  // The client's own limit of 60 s outlasts the 30 s stall, so it cannot be what ends this
  // request; the 800 ms given here must. The stall is then used up and the next get is answered
  // normally.
  EXPECT_EQ(client->get_within(api.url("/version.json"), 800ms).outcome,
            HttpOutcome::network_failure);
  EXPECT_EQ(client->get(api.url("/version.json")).outcome, HttpOutcome::ok);
}

TEST(HttpClient, RefusesAServerItCannotVerify) {
  test::StandinApi api;
  auto client = client_with(5s);
  const auto response = client->get(api.self_signed_url("/version.json"));
  EXPECT_EQ(response.outcome, HttpOutcome::network_failure);
  // The certificate is checked during the TLS handshake, before any HTTP request is sent, so the
  // server must have recorded nothing.
  EXPECT_TRUE(api.requests().empty()) << "the request must not reach the server";
}

TEST(HttpClient, FollowsRedirects) {
  test::StandinApi api;
  api.set_manifest("redirected");
  auto client = client_with(5s);
  const auto response = client->get(api.url("/redirect?to=/version.json"));
  EXPECT_EQ(response.outcome, HttpOutcome::ok);
  EXPECT_EQ(response.body, "redirected");
}

TEST(HttpClient, ErrorStatusIsReportedWithoutItsBody) {
  test::StandinApi api;
  api.add_faults(R"([{"kind":"status","code":503},{"kind":"status","code":404}])");
  auto client = client_with(5s);
  for (int expected : {503, 404}) {
    const auto response = client->get(api.url("/version.json"));
    EXPECT_EQ(response.outcome, HttpOutcome::bad_status);
    EXPECT_EQ(response.status, expected);
    // The WinHTTP backend returns on a non-success status before its read loop, so the body stays
    // empty.
    EXPECT_TRUE(response.body.empty());
  }
  // The connection stays usable after an error answer.
  EXPECT_EQ(client->get(api.url("/version.json")).outcome, HttpOutcome::ok);
}

TEST(HttpClient, DecodesTheBodyByItsCharset) {
  test::StandinApi api;
  api.add_faults(R"([
    {"kind":"body","body_hex":"cff0e8e2e5f2","content_type":"text/plain; charset=windows-1251"},
    {"kind":"body","body_hex":"61ff62","content_type":"application/json"}])");
  auto client = client_with(5s);
  EXPECT_EQ(client->get(api.url("/version.json")).body,
            "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82");
  // The byte ff is never valid in UTF-8, so it becomes U+FFFD, written EF BF BD. The literal is
  // split because b is a hex digit and would otherwise be taken into the escape before it.
  EXPECT_EQ(client->get(api.url("/version.json")).body, "a\xEF\xBF\xBD" "b");
}

TEST(HttpClient, NoAnswerIsANetworkFailureWithinTheLimit) {
  test::StandinApi api;
  api.add_faults(R"([{"kind":"drop"},{"kind":"timeout","seconds":30}])");
  auto client = client_with(1500ms);
  // This connection is new, so the WinHTTP backend does not try again; a second try would use up
  // the timeout fault meant for the next get.
  EXPECT_EQ(client->get(api.url("/version.json")).outcome, HttpOutcome::network_failure);
  const auto start = std::chrono::steady_clock::now();
  const auto response = client->get(api.url("/version.json"));
  const auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(response.outcome, HttpOutcome::network_failure);
  EXPECT_EQ(response.status, 0);
  EXPECT_LT(waited, 10s) << "the total limit did not stop the request";
  // Nothing listens on port 1.
  EXPECT_EQ(client->get("http://127.0.0.1:1/").outcome, HttpOutcome::network_failure);
  // Fails while the URL is being parsed, before any connection is attempted.
  EXPECT_EQ(client->get("not a url").outcome, HttpOutcome::network_failure);
}

TEST(HttpClient, EndlessBodiesAreCutOffByTheLimitOrTheSizeCap) {
  test::StandinApi api;
  // A gigabyte that trickles in: the total limit ends it.
  api.add_faults(R"([{"kind":"huge","bytes":1073741824,"chunk_delay_ms":200},
                     {"kind":"huge","bytes":1073741824}])");
  auto slow = client_with(1500ms);
  const auto start = std::chrono::steady_clock::now();
  const auto trickled = slow->get(api.url("/version.json"));
  EXPECT_EQ(trickled.outcome, HttpOutcome::body_failure);
  // The headers arrived before the limit passed, so the status is kept although the body failed;
  // this tells body_failure from network_failure, where it is 0.
  EXPECT_EQ(trickled.status, 200);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
  // A gigabyte that arrives fast: the size cap ends it long before it is all read.
  auto capped = client_with(20s, {}, std::size_t{4} << 20);
  const auto flood = capped->get(api.url("/version.json"));
  EXPECT_EQ(flood.outcome, HttpOutcome::body_failure);
  // Bytes read before the 4 MiB cap was met are dropped, so a caller never gets a truncated body.
  EXPECT_TRUE(flood.body.empty());
}

TEST(HttpClient, AConnectionTheServerClosedIsRetriedOnceOnANewOne) {
  // Both ways a kept-alive connection ends under a client: the server closed it
  // while it lay idle, or closed it just as the request went out (the request
  // then meets a connection that reads nothing). The request still gets its
  // answer, within its one limit, on a new connection.
  struct Case {
    const char* name;
    bool idle_close;
    const char* faults;
  };
  const Case cases[] = {
      {"closed while idle", true, "[]"},
      {"closed as the request went out", false, R"([{"kind":"pass"},{"kind":"close_reused"}])"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::StandinApi api;
    api.set_manifest("{}");
    api.add_faults(c.faults);
    if (c.idle_close) api.set_idle_close(200ms);
    auto client = client_with(5s);
    ASSERT_EQ(client->get(api.url("/version.json")).outcome, HttpOutcome::ok);
    // Three times the server's 200 ms idle limit, so the pooled connection is already closed when
    // the next request wants it.
    if (c.idle_close) std::this_thread::sleep_for(600ms);
    const auto again = client->get(api.url("/version.json"));
    EXPECT_EQ(again.outcome, HttpOutcome::ok);
    EXPECT_EQ(again.body, "{}");
    const auto seen = api.requests();
    // At least two, not exactly two: the try that met the closing connection may be recorded as
    // well, so the ports of the first and last entries are compared.
    ASSERT_GE(seen.size(), 2u);
    EXPECT_NE(seen.front().client_port, seen.back().client_port);
  }
}

TEST(HttpClient, ConnectAheadLeavesItsConnectionToTheNextRequest) {
  test::StandinApi api;
  auto client = client_with(5s);
  // A flag that is never raised, so only the 5 s limit could end connect_ahead early.
  const std::atomic<bool> never{false};
  EXPECT_TRUE(client->connect_ahead(api.url("/"), 5s, GiveUp(never)));
  EXPECT_EQ(client->get(api.url("/version.json")).outcome, HttpOutcome::ok);
  const auto seen = api.requests();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].method, "HEAD");
  EXPECT_TRUE(seen[0].params.empty());
  EXPECT_EQ(seen[1].method, "GET");
  EXPECT_EQ(seen[0].client_port, seen[1].client_port);
}

TEST(HttpClient, ClientsSharingConnectionsAbandonOnlyTheirOwnRequests) {
  test::StandinApi api;
  std::shared_ptr<HttpClient> pool = client_with(5s);
  auto given_up = share_connections(pool);
  auto going_on = share_connections(pool);
  api.add_faults(R"([{"kind":"timeout","seconds":30}])");
  std::thread abandon([&] {
    // Gives the get below time to be waiting for its answer, so that a request in flight is
    // abandoned and not one yet to start.
    std::this_thread::sleep_for(300ms);
    given_up->abandon_all();
  });
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(given_up->get(api.url("/version.json")).outcome, HttpOutcome::network_failure);
  // Below the client's 5 s limit, so the abandonment ended the request and not the time limit.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);
  abandon.join();
  // Abandoning lasts: no fault is left in the queue, yet this client still refuses new requests.
  EXPECT_EQ(given_up->get(api.url("/version.json")).outcome, HttpOutcome::network_failure);
  EXPECT_EQ(going_on->get(api.url("/version.json")).outcome, HttpOutcome::ok);
  EXPECT_EQ(pool->get(api.url("/version.json")).outcome, HttpOutcome::ok);
  EXPECT_EQ(share_connections(nullptr), nullptr);
}

}  // namespace
}  // namespace quillfen::net
