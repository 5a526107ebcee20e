// Everything the steps of one export need to ask one publisher's API, handed in
// by the export's context when the export starts. The steps read no setting and
// no process-wide state of their own: two exports with two targets (two
// publishers, two stand-in APIs in a test) never see each other.
#pragma once

#include "library/src/net/http_client.h"
#include "library/src/publisher_api/publisher.h"
#include "library/src/publisher_api/request_limiter.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quillfen::publisher_api {

// Makes the HTTP clients of the library's requests; the real one is
// net::make_http_client. Null when no client can be built.
using HttpClientFactory =
    std::function<std::unique_ptr<net::HttpClient>(const net::HttpClientOptions&)>;

// The pause after a failed attempt. Empty: the export waits itself, and stops
// waiting when it no longer needs the answer. Tests record the pauses instead
// (the hook is called on the helper threads, one call at a time).
using PauseHook = std::function<void(std::chrono::milliseconds)>;

// `publisher` and `limiter` are never null in a made target; the steps use them
// without asking. An empty `make_http_client` builds no client: a step then fails
// as when the real factory cannot build one.
struct ApiTarget {
  const Publisher* publisher = nullptr;       // the row
  std::string origin;                          // without a trailing slash
  std::vector<std::string> application_ids;    // in order; empty: none configured
  int requests_per_second = 10;                // per application id
  std::size_t requests_in_flight = 8;          // per export
  RequestLimiter* limiter = nullptr;           // the context's; outlives the export
  HttpClientFactory make_http_client;          // the context's seam
  // The context's connections, kept across exports; null: each export makes its
  // own client with make_http_client.
  std::shared_ptr<net::HttpClient> connections;
  PauseHook pause;
};

}  // namespace quillfen::publisher_api
