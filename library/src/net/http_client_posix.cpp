// The libcurl backend of the HTTP client.
#include "library/src/net/charset.h"
#include "library/src/net/http_backend.h"
#include "library/src/net/http_client.h"

#include "common/ascii.h"
#include "common/owners.h"

#include <curl/curl.h>

#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace quillfen::net {
namespace {

struct CurlEasyTraits {
  using type = CURL*;
  static type invalid() noexcept { return nullptr; }
  static void close(type h) noexcept { curl_easy_cleanup(h); }
};
using UniqueCurl = UniqueResource<CurlEasyTraits>;

struct CurlMultiTraits {
  using type = CURLM*;
  static type invalid() noexcept { return nullptr; }
  static void close(type h) noexcept { curl_multi_cleanup(h); }
};
using UniqueCurlMulti = UniqueResource<CurlMultiTraits>;

// One transfer handle driven by a multi handle of its own, so that the thread
// running it can look up every few milliseconds whether the client was abandoned
// (curl_easy_perform would block until the transfer ends). The multi handle keeps
// the connection open between transfers.
struct TransferHandle {
  UniqueCurl easy;
  UniqueCurlMulti multi;
};

// How long one wait for socket activity lasts before the abandon flag is read again.
constexpr int abandon_poll_ms = 20;

struct CurlListTraits {
  using type = curl_slist*;
  static type invalid() noexcept { return nullptr; }
  static void close(type h) noexcept { curl_slist_free_all(h); }
};
using UniqueCurlList = UniqueResource<CurlListTraits>;

bool global_init_once() {
  // curl_global_init is not thread-safe; it runs once for the whole process and
  // is never undone (the library may be used until the process ends).
  static std::once_flag once;
  static bool ok = false;
  std::call_once(once, [] { ok = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; });
  return ok;
}

// What the callbacks of one transfer see and collect.
struct Transfer {
  CURL* curl = nullptr;
  std::size_t max_body = 0;
  std::string body;
  std::string content_type;
  bool refused_status = false;  // stopped because the status is not 2xx
  bool too_large = false;
};

std::string_view trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' ||
                           text.back() == '\n')) {
    text.remove_suffix(1);
  }
  return text;
}

std::size_t on_header(char* data, std::size_t size, std::size_t count, void* user) {
  auto& transfer = *static_cast<Transfer*>(user);
  const std::string_view line(data, size * count);
  // Headers of every response in a redirect chain come through here; only the
  // last response's Content-Type counts.
  if (line.rfind("HTTP/", 0) == 0) {
    transfer.content_type.clear();
  } else if (line.size() > 13 && ascii::equal_ignoring_case(line.substr(0, 13), "content-type:")) {
    transfer.content_type = trim(line.substr(13));
  }
  return size * count;
}

std::size_t on_body(char* data, std::size_t size, std::size_t count, void* user) {
  auto& transfer = *static_cast<Transfer*>(user);
  const std::size_t bytes = size * count;
  long status = 0;
  curl_easy_getinfo(transfer.curl, CURLINFO_RESPONSE_CODE, &status);
  if (status >= 300 && status <= 399) return bytes;  // a redirect's body, not ours
  if (!is_success_status(status)) {
    // The body of an error answer is never used; do not wait for it.
    transfer.refused_status = true;
    return 0;
  }
  if (bytes > transfer.max_body - transfer.body.size()) {
    transfer.too_large = true;
    return 0;
  }
  transfer.body.append(data, bytes);
  return bytes;
}

struct CurlShareTraits {
  using type = CURLSH*;
  static type invalid() noexcept { return nullptr; }
  static void close(type h) noexcept { curl_share_cleanup(h); }
};
using UniqueCurlShare = UniqueResource<CurlShareTraits>;

// The DNS cache and TLS sessions that every transfer handle of one client shares
// (a second connection to a host resumes the first one's TLS session), with the
// locks libcurl asks for when several threads use them.
class SharedCaches {
 public:
  bool init() {
    share_.reset(curl_share_init());
    if (!share_) return false;
    CURLSH* h = share_.get();
    return curl_share_setopt(h, CURLSHOPT_LOCKFUNC, &SharedCaches::lock) == CURLSHE_OK &&
           curl_share_setopt(h, CURLSHOPT_UNLOCKFUNC, &SharedCaches::unlock) == CURLSHE_OK &&
           curl_share_setopt(h, CURLSHOPT_USERDATA, this) == CURLSHE_OK &&
           curl_share_setopt(h, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS) == CURLSHE_OK &&
           curl_share_setopt(h, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION) == CURLSHE_OK;
  }
  CURLSH* get() const { return share_.get(); }

 private:
  static std::mutex& mutex_for(void* user, curl_lock_data data) {
    auto& self = *static_cast<SharedCaches*>(user);
    const auto index = static_cast<std::size_t>(data);
    return index < self.mutexes_.size() ? self.mutexes_[index] : self.mutexes_[0];
  }
  static void lock(CURL*, curl_lock_data data, curl_lock_access, void* user) {
    mutex_for(user, data).lock();
  }
  static void unlock(CURL*, curl_lock_data data, void* user) { mutex_for(user, data).unlock(); }

  std::array<std::mutex, CURL_LOCK_DATA_LAST> mutexes_;
  UniqueCurlShare share_;
};

// Every option of a transfer handle but the URL and the per-request limit.
bool configure(CURL* h, curl_slist* headers, CURLSH* share, const HttpClientOptions& options) {
  bool ok = true;
  const auto set = [&ok](CURLcode code) { ok = ok && code == CURLE_OK; };
  set(curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L));  // we run on many threads
  set(curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L));
  set(curl_easy_setopt(h, CURLOPT_MAXREDIRS, 10L));
  set(curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https"));
  set(curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https"));
  set(curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L));
  set(curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L));
  set(curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers));
  set(curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, &on_header));
  set(curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &on_body));
  set(curl_easy_setopt(h, CURLOPT_SHARE, share));
  // Servers close idle connections after a minute or so; one kept longer is not
  // tried, so no request meets it closed.
  set(curl_easy_setopt(h, CURLOPT_MAXAGE_CONN, 55L));
  if (!options.user_agent.empty()) {
    set(curl_easy_setopt(h, CURLOPT_USERAGENT, options.user_agent.c_str()));
  }
  return ok;
}

class CurlHttpClient final : public HttpClient {
 public:
  CurlHttpClient(std::unique_ptr<SharedCaches> caches, UniqueCurlList headers,
                 HttpClientOptions options)
      : HttpClient(options.total_limit),
        caches_(std::move(caches)),
        headers_(std::move(headers)),
        options_(std::move(options)) {}

  HttpResponse send(const HttpRequest& request) override {
    return guarded_request([&] {
      const GiveUp give_up = request.give_up.with(abandon_flag());
      const auto deadline = std::chrono::steady_clock::now() + request.total_limit;
      HttpResponse response;
      // A second try only when the first met a kept-alive connection the server had
      // closed: its handle goes, and the next one opens a new connection.
      for (int tries = 0; tries < 2; ++tries) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (give_up.raised() || left.count() <= 0) return HttpResponse{};
        std::optional<TransferHandle> handle = take_handle();
        if (!handle) return HttpResponse{};
        bool cut_off = false;
        bool closed_under_us = false;
        response = transfer(*handle, request, left, give_up, cut_off, closed_under_us);
        if (closed_under_us) continue;
        // A transfer cut off half-way leaves its connection in no state to reuse.
        if (!cut_off) give_back(std::move(*handle));
        break;
      }
      return response;
    });
  }

  // Whether a transfer handle can be made and configured at all.
  bool can_transfer() {
    std::optional<TransferHandle> handle = take_handle();
    if (!handle) return false;
    give_back(std::move(*handle));
    return true;
  }

 private:
  // An idle transfer handle, or a new one. A transfer handle serves one thread at
  // a time and keeps its connection open when it goes back, so the idle handles
  // are the client's pool of kept-alive connections. (With libcurl's shared
  // connection cache instead, our test saw no connection reused across handles.)
  std::optional<TransferHandle> take_handle() {
    {
      const std::lock_guard<std::mutex> lock(idle_mutex_);
      if (!idle_.empty()) {
        TransferHandle handle = std::move(idle_.back());
        idle_.pop_back();
        return handle;
      }
    }
    TransferHandle handle{UniqueCurl(curl_easy_init()), UniqueCurlMulti(curl_multi_init())};
    if (!handle.easy || !handle.multi ||
        !configure(handle.easy.get(), headers_.get(), caches_->get(), options_)) {
      return std::nullopt;
    }
    return handle;
  }

  void give_back(TransferHandle handle) {
    const std::lock_guard<std::mutex> lock(idle_mutex_);
    idle_.push_back(std::move(handle));
  }

  // Runs the transfer to its end, or until the client is abandoned (`cut_off`).
  CURLcode perform(const TransferHandle& handle, const GiveUp& give_up, bool& cut_off) {
    CURLM* multi = handle.multi.get();
    if (curl_multi_add_handle(multi, handle.easy.get()) != CURLM_OK) return CURLE_FAILED_INIT;
    CURLcode result = CURLE_COULDNT_CONNECT;
    while (true) {
      int running = 0;
      if (curl_multi_perform(multi, &running) != CURLM_OK) break;
      if (running == 0) {
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
          if (message->msg == CURLMSG_DONE) result = message->data.result;
        }
        break;
      }
      if (give_up.raised()) {
        cut_off = true;
        break;
      }
      if (curl_multi_poll(multi, nullptr, 0, abandon_poll_ms, nullptr) != CURLM_OK) break;
    }
    curl_multi_remove_handle(multi, handle.easy.get());
    return result;
  }

  HttpResponse transfer(const TransferHandle& handle, const HttpRequest& request,
                        std::chrono::milliseconds total_limit, const GiveUp& give_up,
                        bool& cut_off, bool& closed_under_us) {
    CURL* curl = handle.easy.get();
    HttpResponse response;
    Transfer transfer;
    transfer.curl = curl;
    transfer.max_body = options_.max_body_bytes;
    const std::string url_text(request.url);
    curl_easy_setopt(curl, CURLOPT_URL, url_text.c_str());
    if (request.head) {
      curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    } else {
      curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    }
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(total_limit.count()));
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    const CURLcode result = perform(handle, give_up, cut_off);
    if (cut_off) return response;  // a network failure: nothing of it counts
    // A reused connection that broke before any answer (not one that was merely
    // slow: a time-out has used up the request's limit).
    long connects = 0;
    curl_easy_getinfo(curl, CURLINFO_NUM_CONNECTS, &connects);
    long status_seen = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status_seen);
    closed_under_us = connects == 0 && status_seen == 0 &&
                      (result == CURLE_GOT_NOTHING || result == CURLE_SEND_ERROR ||
                       result == CURLE_RECV_ERROR);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    response.status = static_cast<int>(status);
    if (transfer.refused_status ||
        (result == CURLE_OK && !is_success_status(status) && status != 0)) {
      response.outcome = HttpOutcome::bad_status;
    } else if (result == CURLE_OK && is_success_status(status)) {
      response.outcome = HttpOutcome::ok;
      response.body =
          decode_to_utf8(transfer.body, charset_from_content_type(transfer.content_type));
    } else if (is_success_status(status)) {
      response.outcome = HttpOutcome::body_failure;  // cut off, too large, reset
    } else if (status >= 400 || (status >= 100 && status <= 199)) {
      response.outcome = HttpOutcome::bad_status;
    } else {
      // No status, or a redirect whose target could not be reached.
      response.outcome = HttpOutcome::network_failure;
      response.status = 0;
    }
    return response;
  }

  // Destroyed last: every transfer handle must be gone before the shared caches.
  std::unique_ptr<SharedCaches> caches_;
  UniqueCurlList headers_;  // must outlive every transfer handle
  HttpClientOptions options_;
  std::mutex idle_mutex_;
  std::vector<TransferHandle> idle_;  // guarded by idle_mutex_
};

}  // namespace

std::unique_ptr<HttpClient> make_http_client(const HttpClientOptions& options) {
  try {
    if (!global_init_once()) return nullptr;
    auto caches = std::make_unique<SharedCaches>();
    if (!caches->init()) return nullptr;
    // A plain GET: curl's default "Accept: */*" is not sent either.
    UniqueCurlList headers(curl_slist_append(nullptr, "Accept:"));
    if (!headers) return nullptr;
    auto client = std::make_unique<CurlHttpClient>(std::move(caches), std::move(headers), options);
    // A client whose handles cannot be configured is never handed out.
    if (!client->can_transfer()) return nullptr;
    return client;
  } catch (...) {
    return nullptr;
  }
}

}  // namespace quillfen::net
