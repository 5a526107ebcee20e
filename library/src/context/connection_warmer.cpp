#include "library/src/context/connection_warmer.h"

#include <exception>

namespace quillfen::context {

ConnectionWarmer::~ConnectionWarmer() {
  closing_.store(true);
  const std::lock_guard<std::mutex> lock(mutex_);
  for (std::thread& thread : threads_) thread.join();
}

void ConnectionWarmer::start(std::size_t count,
                             const std::function<void(const net::GiveUp&)>& warm) {
  const std::lock_guard<std::mutex> lock(mutex_);
  if (running_.load() > 0 || closing_.load()) return;
  // The threads of the warm-up before have all ended (running_ is 0).
  for (std::thread& thread : threads_) thread.join();
  threads_.clear();
  for (std::size_t i = 0; i < count; ++i) {
    running_.fetch_add(1);
    try {
      threads_.emplace_back([this, warm] {
        try {
          warm(net::GiveUp(closing_));
        } catch (...) {
          // A warm-up that fails leaves the export to connect as it would anyway.
        }
        running_.fetch_sub(1);
      });
    } catch (...) {
      running_.fetch_sub(1);
      return;
    }
  }
}

}  // namespace quillfen::context
