// The publishers allow each application id a number of requests per second and
// answer REQUEST_LIMIT_EXCEEDED beyond it. Every request of an export first
// takes a token of its id from the limiter of its target (api_target.h), which
// the caller's context owns. One export runs at a time, but the budget outlives
// it: the requests of an export that was just abandoned (a new battle began)
// still count at the publisher when the next export sends its first ones a moment
// later, so the context keeps one limiter for all of its exports.
//
// Each id has `per_second` tokens; a request takes one, and the token comes back
// one second (plus a little slack for the way to the server) after it was taken.
// So no window of one second ever holds more than `per_second` requests of one
// id, however the publisher counts, while a burst of up to `per_second` requests
// goes out at once.
#pragma once

#include "library/src/publisher_api/stop_signal.h"

#include <chrono>
#include <deque>
#include <map>
#include <mutex>
#include <string>

namespace quillfen::publisher_api {

class RequestLimiter {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::milliseconds token_return{1050};

  // Waits until `application_id` has a token and takes it. False, without a
  // token, when `stop` is raised first.
  bool acquire(const std::string& application_id, int per_second, const StopSignal& stop);

 private:
  std::mutex mutex_;
  std::map<std::string, std::deque<Clock::time_point>> taken_;  // guarded by mutex_
};

}  // namespace quillfen::publisher_api
