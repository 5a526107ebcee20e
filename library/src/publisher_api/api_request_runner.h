// Sends the publisher-API requests of one export at once, on a few helper
// threads, while the export's own thread takes the answers in the order a
// one-request-at-a-time export would have asked for them.
//
// Contract:
//  - Requests start in the order they were added, at most max_in_flight at once,
//    each after taking a token of its application id from the process-wide
//    limiter (request_limiter.h); every attempt of a request takes a token. A
//    request never overtakes an earlier one while both wait for tokens.
//  - A request runs the usual attempt loop (publisher_api.h). Its log lines are
//    held back and handed out with its answer, so the caller writes them where a
//    one-thread export would have written them.
//  - stop(): nothing that has not started is sent any more, requests between two
//    attempts make no further attempt, and requests in flight finish. The
//    destructor stops and waits for the helper threads.
//  - With a cancel check (watch_for_cancel), wait() asks it every
//    cancel_poll_interval on the caller's thread. Once it answers yes, the runner
//    is abandoned: it stops, the client abandons the requests in flight, and this
//    and every later wait() return at once with the cause `cancelled`.
//  - The helper threads touch nothing but the requests and answers held here:
//    the players list stays with the caller's thread.
#pragma once

#include "library/src/publisher_api/api_timing.h"
#include "library/src/publisher_api/failure_cause.h"
#include "library/src/publisher_api/publisher_api.h"
#include "library/src/publisher_api/stop_signal.h"
#include "library/src/net/http_client.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace quillfen::publisher_api {

// The in-flight bound when the caller names none; exports pass the
// QUILLFEN_API_REQUESTS_IN_FLIGHT setting (library/src/context/settings.h).
inline constexpr std::size_t max_requests_in_flight = 8;

// The caller's question "is the export abandoned?", asked only on its own thread.
using CancelCheck = std::function<bool()>;
inline constexpr std::chrono::milliseconds cancel_poll_interval{20};

struct ApiRequest {
  std::string url;             // with the application id itself
  std::string application_id;  // whose request limit it counts against
  ApiTiming timing;            // its time limit, and a pause hook for tests
  AttemptLines lines;
};

struct ApiAnswer {
  std::optional<nlohmann::json> json;  // nothing when every attempt failed or it was stopped
  FailureCause failure = FailureCause::api_error;  // the cause when there is no answer
  std::vector<std::string> log_lines;  // what its attempts logged, oldest first
};

// The requests of one step in the order it asks them, each with the "GET" line
// that the log shows before its answer.
struct PlannedRequests {
  std::vector<ApiRequest> requests;
  std::vector<std::string> get_lines;
};

// The one client of an export's API requests (User-Agent of the publisher steps;
// each request brings its own time limit). Null when it cannot be built.
std::unique_ptr<net::HttpClient> make_api_client();

class ApiRequestRunner {
 public:
  // `requests_per_second`: the limit of each application id.
  ApiRequestRunner(net::HttpClient& client, int requests_per_second,
                   std::size_t max_in_flight = max_requests_in_flight);
  ~ApiRequestRunner();
  ApiRequestRunner(const ApiRequestRunner&) = delete;
  ApiRequestRunner& operator=(const ApiRequestRunner&) = delete;

  // Queues a request; it starts as soon as a helper thread is free. Its index
  // counts from 0 in the order of adding.
  std::size_t add(ApiRequest request);

  // Blocks until request `index` has its answer (or was stopped before it, or
  // the export was cancelled).
  ApiAnswer wait(std::size_t index);

  void stop();

  // Makes wait() ask `is_cancelled` while it waits. Call before the first wait.
  void watch_for_cancel(CancelCheck is_cancelled);

  // True once the cancel check answered yes (or `is_cancelled` does now), on the
  // caller's thread only.
  bool cancelled();

 private:
  void work();
  ApiAnswer run(const ApiRequest& request);
  bool pause(const ApiRequest& request, std::chrono::milliseconds span);
  void abandon();

  net::HttpClient& client_;
  const int requests_per_second_;
  const std::size_t max_in_flight_;
  StopSignal stop_;
  std::mutex test_pause_mutex_;  // test pause hooks are called one at a time
  std::mutex dispatch_mutex_;    // held while a helper takes a request and its first token

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<ApiRequest> requests_;          // guarded by mutex_; index = position
  std::deque<std::optional<ApiAnswer>> answers_;  // guarded by mutex_
  std::size_t next_ = 0;                     // guarded by mutex_: first request not started
  bool stopping_ = false;                    // guarded by mutex_
  std::vector<std::thread> workers_;         // used by the owning thread only
  CancelCheck is_cancelled_;                 // used by the owning thread only
  bool cancelled_ = false;                   // used by the owning thread only
};

}  // namespace quillfen::publisher_api
