// A small blocking HTTP GET client with one backend per platform: WinHTTP on
// Windows (http_client_win.cpp) and libcurl elsewhere (http_client_posix.cpp).
//
// Every client verifies server certificates and follows redirects. One client
// holds one pool of keep-alive connections per host, so the requests made with it
// pay for each connection (and TLS) once; a library context keeps one client for
// all its exports, and connect_ahead opens its connections before they are
// needed. Several threads may call get on the same client at once: each
// concurrent request takes its own connection from the pool, or opens one.
#pragma once

#include <array>
#include <atomic>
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

// The flags a request is given up on: it ends, as abandon_all ends it, once any
// of them is raised. Holds up to four; the flags must outlive the request.
class GiveUp {
 public:
  GiveUp() = default;
  explicit GiveUp(const std::atomic<bool>& flag) { add(flag); }
  GiveUp with(const std::atomic<bool>& flag) const {
    GiveUp more = *this;
    more.add(flag);
    return more;
  }
  bool raised() const noexcept {
    for (const std::atomic<bool>* flag : flags_) {
      if (flag != nullptr && flag->load()) return true;
    }
    return false;
  }

 private:
  void add(const std::atomic<bool>& flag) {
    for (const std::atomic<bool>*& slot : flags_) {
      if (slot == nullptr) {
        slot = &flag;
        return;
      }
    }
  }
  std::array<const std::atomic<bool>*, 4> flags_{};
};

struct HttpRequest {
  std::string_view url;
  std::chrono::milliseconds total_limit{8000};
  // HEAD instead of GET: only the status comes back. What connect_ahead sends.
  bool head = false;
  GiveUp give_up;  // besides the client's own abandon_all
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
  HttpResponse get_within(std::string_view url, std::chrono::milliseconds total_limit) {
    HttpRequest request;
    request.url = url;
    request.total_limit = total_limit;
    return send(request);
  }

  // One request. A request that meets a kept-alive connection the server has
  // closed meanwhile (no status came back on a reused connection) is sent once
  // more on a new connection, within the same total limit. Never throws.
  virtual HttpResponse send(const HttpRequest& request) = 0;

  // Opens a connection to the origin of `url` and leaves it in the pool (DNS,
  // TCP, TLS and the proxy settled), with a HEAD request whose answer is not
  // used. Blocks like a request; true when an answer came.
  bool connect_ahead(std::string_view url, std::chrono::milliseconds total_limit,
                     const GiveUp& give_up) {
    HttpRequest request;
    request.url = url;
    request.total_limit = total_limit;
    request.head = true;
    request.give_up = give_up;
    return send(request).status != 0;
  }

  // For a caller that no longer wants any answer: every request in flight, on any
  // thread, ends within a few tens of milliseconds as a network failure, and every
  // later request fails so without being sent. May be called from any thread;
  // there is no way back.
  void abandon_all() noexcept { abandoned_.store(true); }

  std::chrono::milliseconds default_limit() const { return default_limit_; }

 protected:
  explicit HttpClient(std::chrono::milliseconds default_limit) : default_limit_(default_limit) {}
  const std::atomic<bool>& abandon_flag() const { return abandoned_; }

 private:
  std::chrono::milliseconds default_limit_;
  std::atomic<bool> abandoned_{false};
};

// A client of its own over the connections of `pool`: its abandon_all ends only
// its own requests, so one caller (an export) can give up while the pool and its
// warm connections serve the next. Null `pool` gives null.
std::unique_ptr<HttpClient> share_connections(std::shared_ptr<HttpClient> pool);

// Builds a client of this platform's backend, or null when the platform's HTTP
// stack cannot be initialised. Never throws.
std::unique_ptr<HttpClient> make_http_client(const HttpClientOptions& options);

// The status code followed by one space and its standard reason phrase, as the
// library's log lines show it: "503 Service Unavailable", "599 <unknown status code>".
std::string status_with_reason(int status);

}  // namespace quillfen::net
