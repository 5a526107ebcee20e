// A small blocking HTTP GET client with one backend per platform: WinHTTP on
// Windows (http_client_win.cpp) and libcurl elsewhere (http_client_posix.cpp).
//
// Every client verifies server certificates and follows redirects. One client
// holds one pool of keep-alive connections per host, so the requests of one
// export pay for each connection (and TLS) once. Several threads may call get on
// the same client at once: each concurrent request takes its own connection from
// the pool, or opens one.
#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace quillfen::net {

struct HttpClientOptions {
  // Total time for one request: connecting, sending, waiting and reading the body.
  std::chrono::milliseconds total_limit{8000};
  // Sent as the User-Agent header; empty sends none at all.
  std::string user_agent;
  // A body larger than this is a body failure, so that a hostile or broken server
  // cannot make us hold an arbitrary amount of memory.
  std::size_t max_body_bytes = std::size_t{32} << 20;
};

enum class HttpOutcome {
  ok,               // status 200-299 and the whole body read and decoded
  network_failure,  // no response status: resolve, connect, TLS, send or time-out
  bad_status,       // a status outside 200-299; its body is not read
  body_failure,     // status 200-299, but reading the body failed or hit a limit
};

struct HttpResponse {
  HttpOutcome outcome = HttpOutcome::network_failure;
  int status = 0;    // the final status after redirects; 0 when none arrived
  std::string body;  // UTF-8 (decoded by the Content-Type charset); only when ok
};

class HttpClient {
 public:
  virtual ~HttpClient() = default;
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // One GET. Blocks until the response is complete, fails or the total limit of
  // the client's options passes. Never throws.
  HttpResponse get(std::string_view url) { return get_within(url, default_limit_); }

  // The same with its own total limit for this one request.
  virtual HttpResponse get_within(std::string_view url, std::chrono::milliseconds total_limit) = 0;

  // For a caller that no longer wants any answer: every request in flight, on any
  // thread, ends within a few tens of milliseconds as a network failure, and every
  // later request fails so without being sent. May be called from any thread;
  // there is no way back.
  virtual void abandon_all() noexcept = 0;

 protected:
  explicit HttpClient(std::chrono::milliseconds default_limit) : default_limit_(default_limit) {}

 private:
  std::chrono::milliseconds default_limit_;
};

// Builds a client of this platform's backend, or null when the platform's HTTP
// stack cannot be initialised. Never throws.
std::unique_ptr<HttpClient> make_http_client(const HttpClientOptions& options);

// The status code followed by one space and its standard reason phrase, as the
// library's log lines show it: "503 Service Unavailable", "599 <unknown status code>".
std::string status_with_reason(int status);

}  // namespace quillfen::net
