// Sends the publisher-API requests of one export at once, on a few helper
// threads, while the export's own thread takes the answers in the order a
// one-request-at-a-time export would have asked for them.
//
// Contract:
//  - Requests start in the order they were added, at most the target's
//    requests_in_flight at once, each after taking a token of its application id
//    from the target's limiter (request_limiter.h) at the target's
//    requests_per_second; every attempt of a request takes a token. A request
//    never overtakes an earlier one while both wait for tokens.
//  - A request runs the usual attempt loop (publisher_api.h), pausing with the
//    target's pause hook when it has one. Its log lines are held back and handed
//    out with its answer, so the caller writes them where a one-thread export
//    would have written them.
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

#include "library/src/publisher_api/api_target.h"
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

// The caller's question "is the export abandoned?", asked only on its own thread.
using CancelCheck = std::function<bool()>;
inline constexpr std::chrono::milliseconds cancel_poll_interval{20};

struct ApiRequest {
  std::string url;             // with the application id itself
  std::string application_id;  // whose request limit it counts against
  std::chrono::milliseconds request_limit;  // of each attempt
  AttemptLines lines;
};

struct ApiAnswer {
  std::optional<nlohmann::json> json;  // nothing when every attempt failed or it was stopped
  FailureCause failure = FailureCause::api_error;  // the cause when there is no answer
  std::vector<std::string> log_lines;  // what its attempts logged, oldest first
};

// The one client of an export's API requests: over the target's connections when
// it has them (its abandon_all then ends this export's requests only), else from
// the target's factory (User-Agent of the publisher steps; each request brings
// its own time limit). Null when it cannot be built.
std::unique_ptr<net::HttpClient> make_api_client(const ApiTarget& target);

class ApiRequestRunner {
 public:
  // Takes the limits, the limiter and the pause hook of `target`, which need not
  // outlive the runner; the limiter must.
  ApiRequestRunner(net::HttpClient& client, const ApiTarget& target);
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
  bool pause(std::chrono::milliseconds span);
  void abandon();

  net::HttpClient& client_;
  RequestLimiter& limiter_;
  const int requests_per_second_;
  const std::size_t max_in_flight_;
  const PauseHook pause_hook_;
  StopSignal stop_;
  std::mutex pause_hook_mutex_;  // pause_hook_ is called one call at a time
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
