// Waiting in tests for what another thread (or process) does: polls a condition
// until it holds or the limit has passed.
#pragma once

#include <chrono>
#include <functional>
#include <thread>

namespace quillfen::test {

// True as soon as `condition` holds; false when it still does not after `limit`.
inline bool wait_until(const std::function<bool()>& condition,
                       std::chrono::milliseconds limit = std::chrono::seconds(5)) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return condition();
}

}  // namespace quillfen::test
