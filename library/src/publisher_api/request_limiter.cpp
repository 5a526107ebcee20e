#include "library/src/publisher_api/request_limiter.h"

namespace quillfen::publisher_api {

bool RequestLimiter::acquire(const std::string& application_id, int per_second,
                             const StopSignal& stop) {
  const auto limit = static_cast<std::size_t>(per_second < 1 ? 1 : per_second);
  while (true) {
    Clock::time_point free_at;
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      auto& taken = taken_[application_id];
      const auto now = Clock::now();
      while (!taken.empty() && taken.front() + token_return <= now) taken.pop_front();
      if (taken.size() < limit) {
        if (stop.raised()) return false;
        taken.push_back(now);
        return true;
      }
      // Tokens come back in the order they were taken; this request needs the
      // (size - limit + 1)-th oldest one back.
      free_at = taken[taken.size() - limit] + token_return;
    }
    if (!stop.wait_until(free_at)) return false;
  }
}

}  // namespace quillfen::publisher_api
