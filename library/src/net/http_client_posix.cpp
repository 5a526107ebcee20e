// The libcurl backend of the HTTP client.
#include "library/src/net/charset.h"
#include "library/src/net/http_backend.h"
#include "library/src/net/http_client.h"

#include "common/ascii.h"
#include "common/owners.h"

#include <curl/curl.h>

#include <mutex>

namespace quillfen::net {
namespace {

struct CurlEasyTraits {
  using type = CURL*;
  static type invalid() noexcept { return nullptr; }
  static void close(type h) noexcept { curl_easy_cleanup(h); }
};
using UniqueCurl = UniqueResource<CurlEasyTraits>;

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

class CurlHttpClient final : public HttpClient {
 public:
  CurlHttpClient(UniqueCurl curl, UniqueCurlList headers, HttpClientOptions options)
      : curl_(std::move(curl)), headers_(std::move(headers)), options_(std::move(options)) {}

  HttpResponse get(std::string_view url) override {
    return guarded_request([&] { return get_unguarded(url); });
  }

 private:
  HttpResponse get_unguarded(std::string_view url) {
    HttpResponse response;
    Transfer transfer;
    transfer.curl = curl_.get();
    transfer.max_body = options_.max_body_bytes;
    const std::string url_text(url);
    CURL* curl = curl_.get();
    curl_easy_setopt(curl, CURLOPT_URL, url_text.c_str());
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    const CURLcode result = curl_easy_perform(curl);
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

  UniqueCurl curl_;
  UniqueCurlList headers_;  // must outlive every transfer of curl_
  HttpClientOptions options_;
};

}  // namespace

std::unique_ptr<HttpClient> make_http_client(const HttpClientOptions& options) {
  try {
    if (!global_init_once()) return nullptr;
    UniqueCurl curl(curl_easy_init());
    if (!curl) return nullptr;
    // A plain GET: curl's default "Accept: */*" is not sent either.
    UniqueCurlList headers(curl_slist_append(nullptr, "Accept:"));
    if (!headers) return nullptr;
    CURL* h = curl.get();
    bool ok = true;
    const auto set = [&ok](CURLcode code) { ok = ok && code == CURLE_OK; };
    set(curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L));  // we run on many threads
    set(curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L));
    set(curl_easy_setopt(h, CURLOPT_MAXREDIRS, 10L));
    set(curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https"));
    set(curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https"));
    set(curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L));
    set(curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L));
    set(curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(options.total_limit.count())));
    set(curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.get()));
    set(curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, &on_header));
    set(curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &on_body));
    if (!options.user_agent.empty()) {
      set(curl_easy_setopt(h, CURLOPT_USERAGENT, options.user_agent.c_str()));
    }
    if (!ok) return nullptr;
    return std::make_unique<CurlHttpClient>(std::move(curl), std::move(headers), options);
  } catch (...) {
    return nullptr;
  }
}

}  // namespace quillfen::net
