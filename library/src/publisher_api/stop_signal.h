// A flag that one thread raises to stop work on others, with waits that end early
// when it is raised: the pauses between attempts and the waits for the request
// limit of the export's helper threads.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace quillfen::publisher_api {

class StopSignal {
 public:
  void raise() {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      raised_ = true;
    }
    changed_.notify_all();
  }

  bool raised() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return raised_;
  }

  // Waits until `deadline`; false when the signal was raised before (or during).
  bool wait_until(std::chrono::steady_clock::time_point deadline) const {
    std::unique_lock<std::mutex> lock(mutex_);
    return !changed_.wait_until(lock, deadline, [this] { return raised_; });
  }

  bool wait_for(std::chrono::steady_clock::duration span) const {
    return wait_until(std::chrono::steady_clock::now() + span);
  }

 private:
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  bool raised_ = false;  // guarded by mutex_
};

}  // namespace quillfen::publisher_api
