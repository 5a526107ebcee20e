#include "library/src/publisher_api/api_request_runner.h"

#include "library/src/publisher_api/request_limiter.h"
#include "library/src/context/library_log.h"

#include <utility>

namespace quillfen::publisher_api {

std::unique_ptr<net::HttpClient> make_api_client(const ApiTarget& target) {
  if (target.connections) return net::share_connections(target.connections);
  if (!target.make_http_client) return nullptr;
  net::HttpClientOptions options;
  options.user_agent = api_user_agent;
  return target.make_http_client(options);
}

ApiRequestRunner::ApiRequestRunner(net::HttpClient& client, const ApiTarget& target)
    : client_(client),
      limiter_(*target.limiter),
      requests_per_second_(target.requests_per_second),
      max_in_flight_(target.requests_in_flight == 0 ? 1 : target.requests_in_flight),
      pause_hook_(target.pause) {}

ApiRequestRunner::~ApiRequestRunner() {
  stop();
  for (std::thread& worker : workers_) worker.join();
}

std::size_t ApiRequestRunner::add(ApiRequest request) {
  std::size_t index = 0;
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    index = requests_.size();
    requests_.push_back(std::move(request));
    answers_.emplace_back();
  }
  // One more helper while there are fewer than requests and the cap allows.
  if (workers_.size() < max_in_flight_ && workers_.size() <= index) {
    workers_.emplace_back([this] { work(); });
  }
  changed_.notify_all();
  return index;
}

ApiAnswer ApiRequestRunner::wait(std::size_t index) {
  const auto cancelled_answer = [] {
    ApiAnswer answer;
    answer.failure = FailureCause::cancelled;
    return answer;
  };
  if (cancelled()) return cancelled_answer();
  std::unique_lock<std::mutex> lock(mutex_);
  const auto answered = [&] { return index >= answers_.size() || answers_[index].has_value(); };
  if (is_cancelled_) {
    while (!changed_.wait_for(lock, cancel_poll_interval, answered)) {
      lock.unlock();
      if (cancelled()) return cancelled_answer();
      lock.lock();
    }
  } else {
    changed_.wait(lock, answered);
  }
  if (index >= answers_.size()) return ApiAnswer{};
  return std::move(*answers_[index]);
}

void ApiRequestRunner::watch_for_cancel(CancelCheck is_cancelled) {
  is_cancelled_ = std::move(is_cancelled);
}

bool ApiRequestRunner::cancelled() {
  if (!cancelled_ && is_cancelled_ && is_cancelled_()) abandon();
  return cancelled_;
}

void ApiRequestRunner::abandon() {
  cancelled_ = true;
  stop();
  client_.abandon_all();
}

void ApiRequestRunner::stop() {
  stop_.raise();
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
    // Requests nobody started are answered "stopped" at once, so no wait hangs.
    for (; next_ < requests_.size(); ++next_) answers_[next_] = ApiAnswer{};
  }
  changed_.notify_all();
}

void ApiRequestRunner::work() {
  while (true) {
    const ApiRequest* request = nullptr;
    std::size_t index = 0;
    bool has_token = false;
    {
      // One helper at a time takes the next request and waits for its first
      // token, so that requests leave in the order they were added even when
      // tokens are scarce: the export needs the answers in that order.
      const std::lock_guard<std::mutex> dispatching(dispatch_mutex_);
      {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [&] { return stopping_ || next_ < requests_.size(); });
        if (next_ >= requests_.size()) return;  // stopping, and nothing left
        index = next_++;
        // Read without the lock below: requests_ only grows at its end, and a
        // deque keeps its elements in place when it does; nothing else writes a
        // request.
        request = &requests_[index];
      }
      has_token = limiter_.acquire(request->application_id, requests_per_second_, stop_);
    }
    ApiAnswer answer = has_token ? run(*request) : ApiAnswer{};
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      answers_[index] = std::move(answer);
    }
    changed_.notify_all();
  }
}

ApiAnswer ApiRequestRunner::run(const ApiRequest& request) {
  ApiAnswer answer;
  context::LogCapture capture;
  bool first_attempt = true;  // its token is already taken
  const AttemptHooks hooks{
      [&] {
        if (std::exchange(first_attempt, false)) return !stop_.raised();
        return limiter_.acquire(request.application_id, requests_per_second_, stop_);
      },
      [&](std::chrono::milliseconds span) { return pause(span); }};
  answer.json = get_json_with_retries(client_, request.url, request.request_limit, request.lines,
                                      hooks, &answer.failure);
  answer.log_lines = capture.take();
  return answer;
}

bool ApiRequestRunner::pause(std::chrono::milliseconds span) {
  if (pause_hook_) {
    {
      const std::lock_guard<std::mutex> lock(pause_hook_mutex_);
      pause_hook_(span);
    }
    return !stop_.raised();
  }
  return stop_.wait_for(span);
}

}  // namespace quillfen::publisher_api
