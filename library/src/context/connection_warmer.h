// Opens a context's API connections ahead of an export, on threads of its own,
// so that the caller (the front end noticing a battle) never waits for DNS, TCP,
// TLS or proxy discovery.
//
// Contract:
//  - start() returns at once. It runs `warm` on `count` threads of its own,
//    unless the warm-up it started last still runs: a second call then does
//    nothing, so a burst of calls opens each connection once.
//  - The destructor raises the give-up flag that every `warm` gets (a request in
//    flight then ends within a few tens of milliseconds) and joins the threads.
//  - When a thread cannot be started, the warm-up just has fewer threads.
#pragma once

#include "library/src/net/http_client.h"

#include <atomic>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace quillfen::context {

class ConnectionWarmer {
 public:
  ConnectionWarmer() = default;
  ~ConnectionWarmer();
  ConnectionWarmer(const ConnectionWarmer&) = delete;
  ConnectionWarmer& operator=(const ConnectionWarmer&) = delete;

  void start(std::size_t count, const std::function<void(const net::GiveUp&)>& warm);

 private:
  std::atomic<bool> closing_{false};
  std::atomic<int> running_{0};
  std::mutex mutex_;
  std::vector<std::thread> threads_;  // guarded by mutex_
};

}  // namespace quillfen::context
