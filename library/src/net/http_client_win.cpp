// The WinHTTP backend of the HTTP client: the system's proxy settings and
// certificate store, redirects followed by WinHTTP itself.
//
// The session is asynchronous so that a request can be given up at any moment:
// the thread that runs a request starts each WinHTTP operation, then waits for
// its completion in short slices and looks between them whether the client was
// abandoned or the time limit passed. Only that thread ever closes its request
// handle, so no handle is used after it is closed.
#include "library/src/net/charset.h"
#include "library/src/net/http_backend.h"
#include "library/src/net/http_client.h"

#include "common/owners.h"

#include <windows.h>
#include <winhttp.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace quillfen::net {
namespace {

struct WinHttpTraits {
  using type = HINTERNET;
  static type invalid() noexcept { return nullptr; }
  static void close(type h) noexcept { ::WinHttpCloseHandle(h); }
};
using UniqueInternet = UniqueResource<WinHttpTraits>;

using Clock = std::chrono::steady_clock;

std::wstring widen(std::string_view utf8) {
  if (utf8.empty()) return {};
  const int size = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()),
                                         nullptr, 0);
  if (size <= 0) return {};
  std::wstring out(static_cast<std::size_t>(size), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), size);
  return out;
}

// Milliseconds left before `deadline`, at least 1 while any remain; 0 when none.
int remaining_ms(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  if (left.count() <= 0) return 0;
  return static_cast<int>(std::min<long long>(left.count(), 0x7fffffff));
}

// WinHTTP has only per-operation time-outs, so each blocking call gets what is left
// of the request's total limit.
bool limit_next_wait(HINTERNET request, Clock::time_point deadline) {
  const int left = remaining_ms(deadline);
  if (left == 0) return false;
  // The wait for the response headers has its own option (90 s by default).
  DWORD headers_limit = static_cast<DWORD>(left);
  return ::WinHttpSetTimeouts(request, left, left, left, left) != FALSE &&
         ::WinHttpSetOption(request, WINHTTP_OPTION_RECEIVE_RESPONSE_TIMEOUT, &headers_limit,
                            sizeof headers_limit) != FALSE;
}

struct Target {
  bool secure = false;
  std::wstring host;
  INTERNET_PORT port = 0;
  std::wstring path_and_query;
};

bool crack(const std::wstring& url, Target& target) {
  URL_COMPONENTS parts{};
  parts.dwStructSize = sizeof parts;
  parts.dwSchemeLength = static_cast<DWORD>(-1);
  parts.dwHostNameLength = static_cast<DWORD>(-1);
  parts.dwUrlPathLength = static_cast<DWORD>(-1);
  parts.dwExtraInfoLength = static_cast<DWORD>(-1);
  if (!::WinHttpCrackUrl(url.c_str(), static_cast<DWORD>(url.size()), 0, &parts)) return false;
  if (parts.nScheme != INTERNET_SCHEME_HTTP && parts.nScheme != INTERNET_SCHEME_HTTPS) return false;
  if (parts.lpszHostName == nullptr || parts.dwHostNameLength == 0) return false;
  target.secure = parts.nScheme == INTERNET_SCHEME_HTTPS;
  target.host.assign(parts.lpszHostName, parts.dwHostNameLength);
  target.port = parts.nPort;
  if (parts.lpszUrlPath != nullptr) target.path_and_query.assign(parts.lpszUrlPath, parts.dwUrlPathLength);
  if (parts.lpszExtraInfo != nullptr) {
    target.path_and_query.append(parts.lpszExtraInfo, parts.dwExtraInfoLength);
  }
  if (target.path_and_query.empty()) target.path_and_query = L"/";
  return true;
}

std::string content_type_of(HINTERNET request) {
  DWORD bytes = 0;
  ::WinHttpQueryHeaders(request, WINHTTP_QUERY_CONTENT_TYPE, WINHTTP_HEADER_NAME_BY_INDEX, nullptr,
                        &bytes, WINHTTP_NO_HEADER_INDEX);
  if (::GetLastError() != ERROR_INSUFFICIENT_BUFFER || bytes == 0) return {};
  std::vector<wchar_t> buffer(bytes / sizeof(wchar_t) + 1);
  if (!::WinHttpQueryHeaders(request, WINHTTP_QUERY_CONTENT_TYPE, WINHTTP_HEADER_NAME_BY_INDEX,
                             buffer.data(), &bytes, WINHTTP_NO_HEADER_INDEX)) {
    return {};
  }
  std::string out;
  for (std::size_t i = 0; i < bytes / sizeof(wchar_t); ++i) {
    // Header values that matter here (media type, charset label) are ASCII.
    out.push_back(buffer[i] < 0x80 ? static_cast<char>(buffer[i]) : '?');
  }
  return out;
}

// What one asynchronous request shares with WinHTTP's completion callback. It is
// allocated per request and freed by the callback's last notice (the handle is
// closing), because WinHTTP may call back on its own threads until then.
struct RequestContext {
  UniqueHandle completed{::CreateEventW(nullptr, TRUE, FALSE, nullptr)};  // manual reset
  DWORD status = 0;       // the completion that set `completed`
  DWORD bytes_read = 0;   // of WINHTTP_CALLBACK_STATUS_READ_COMPLETE
  // Whether this request set out to open a connection of its own; it did not when
  // it was given a kept-alive one from the pool.
  std::atomic<bool> connected{false};
};

void CALLBACK on_request_status(HINTERNET, DWORD_PTR context_value, DWORD status, LPVOID,
                                DWORD length) {
  auto* context = reinterpret_cast<RequestContext*>(context_value);
  if (context == nullptr) return;
  switch (status) {
    case WINHTTP_CALLBACK_STATUS_HANDLE_CLOSING:
      delete context;
      return;
    case WINHTTP_CALLBACK_STATUS_CONNECTING_TO_SERVER:
      context->connected.store(true);
      return;
    case WINHTTP_CALLBACK_STATUS_READ_COMPLETE:
      context->bytes_read = length;
      break;
    case WINHTTP_CALLBACK_STATUS_SENDREQUEST_COMPLETE:
    case WINHTTP_CALLBACK_STATUS_HEADERS_AVAILABLE:
    case WINHTTP_CALLBACK_STATUS_REQUEST_ERROR:
      break;
    default:
      return;  // progress notices: nothing completed
  }
  context->status = status;
  ::SetEvent(context->completed.get());
}

// How long one wait for a completion lasts before the abandon flag is read again.
constexpr DWORD abandon_poll_ms = 20;

// One request handle and its context, owned by the thread that runs the request.
class AsyncRequest {
 public:
  // Takes `request` (a handle of an asynchronous session); invalid() when it or
  // its context cannot be set up.
  explicit AsyncRequest(HINTERNET request) : handle_(request) {
    if (handle_ == nullptr) return;
    auto context = std::make_unique<RequestContext>();
    if (!context->completed) return;
    const DWORD_PTR value = reinterpret_cast<DWORD_PTR>(context.get());
    if (!::WinHttpSetOption(handle_, WINHTTP_OPTION_CONTEXT_VALUE, const_cast<DWORD_PTR*>(&value),
                            sizeof value)) {
      return;
    }
    const DWORD notices = WINHTTP_CALLBACK_FLAG_ALL_COMPLETIONS | WINHTTP_CALLBACK_FLAG_HANDLES |
                          WINHTTP_CALLBACK_FLAG_CONNECT_TO_SERVER;
    if (::WinHttpSetStatusCallback(handle_, &on_request_status, notices, 0) ==
        WINHTTP_INVALID_STATUS_CALLBACK) {
      return;
    }
    context_ = context.release();  // from here on the callback frees it
  }
  ~AsyncRequest() {
    if (handle_ == nullptr) return;
    // With a callback in place, the handle-closing notice frees the context.
    ::WinHttpCloseHandle(handle_);
  }
  AsyncRequest(const AsyncRequest&) = delete;
  AsyncRequest& operator=(const AsyncRequest&) = delete;

  bool valid() const { return context_ != nullptr; }
  HINTERNET get() const { return handle_; }
  DWORD bytes_read() const { return context_->bytes_read; }
  bool opened_connection() const { return context_->connected.load(); }

  // Arms the completion event; call before starting an operation.
  void before_operation() const {
    context_->status = 0;
    ::ResetEvent(context_->completed.get());
  }

  // Waits for the operation started last to complete with `expected`. False when
  // it failed, the deadline passed or `abandoned` was raised meanwhile.
  bool wait_for(DWORD expected, Clock::time_point deadline, const GiveUp& give_up) const {
    while (true) {
      if (give_up.raised() || remaining_ms(deadline) == 0) return false;
      const DWORD slice = std::min<DWORD>(abandon_poll_ms, static_cast<DWORD>(remaining_ms(deadline)));
      if (::WaitForSingleObject(context_->completed.get(), slice) == WAIT_OBJECT_0) {
        if (context_->status == WINHTTP_CALLBACK_STATUS_REQUEST_ERROR) failed_ = true;
        return context_->status == expected;
      }
    }
  }

  // Whether an operation failed with an error of the connection (not a time-out
  // or a give-up), or could not even start.
  bool failed() const { return failed_; }
  void note_failed_start() const { failed_ = true; }

 private:
  HINTERNET handle_;
  RequestContext* context_ = nullptr;  // freed by the callback once the handle closes
  mutable bool failed_ = false;
};

class WinHttpClient final : public HttpClient {
 public:
  WinHttpClient(UniqueInternet session, HttpClientOptions options)
      : HttpClient(options.total_limit), session_(std::move(session)), options_(std::move(options)) {}

  HttpResponse send(const HttpRequest& request) override {
    return guarded_request([&] {
      const GiveUp give_up = request.give_up.with(abandon_flag());
      const auto deadline = Clock::now() + request.total_limit;
      bool closed_under_us = false;
      HttpResponse response = send_once(request, deadline, give_up, closed_under_us);
      // A kept-alive connection the server closed while it lay in the pool fails
      // before any status; WinHTTP then opens a new one for the second try.
      if (closed_under_us && !give_up.raised() && remaining_ms(deadline) > 0) {
        response = send_once(request, deadline, give_up, closed_under_us);
      }
      return response;
    });
  }

 private:
  HttpResponse send_once(const HttpRequest& wanted, Clock::time_point deadline,
                         const GiveUp& give_up, bool& closed_under_us) {
    HttpResponse response;
    closed_under_us = false;
    if (give_up.raised()) return response;
    Target target;
    if (!crack(widen(wanted.url), target)) return response;
    HINTERNET connection = connection_for(target);
    if (connection == nullptr) return response;
    const AsyncRequest request(::WinHttpOpenRequest(
        connection, wanted.head ? L"HEAD" : L"GET", target.path_and_query.c_str(), nullptr,
        WINHTTP_NO_REFERER, WINHTTP_DEFAULT_ACCEPT_TYPES,
        target.secure ? WINHTTP_FLAG_SECURE : 0));
    if (!request.valid()) return response;
    // A request given a pooled connection opens none of its own; when that one
    // fails with an error before any status, the server had closed it.
    const auto note_reuse = [&] {
      closed_under_us = !request.opened_connection() && request.failed();
    };
    if (!limit_next_wait(request.get(), deadline)) return response;
    request.before_operation();
    if (!::WinHttpSendRequest(request.get(), WINHTTP_NO_ADDITIONAL_HEADERS, 0,
                              WINHTTP_NO_REQUEST_DATA, 0, 0, 0)) {
      request.note_failed_start();
      note_reuse();
      return response;
    }
    if (!request.wait_for(WINHTTP_CALLBACK_STATUS_SENDREQUEST_COMPLETE, deadline, give_up)) {
      note_reuse();
      return response;
    }
    if (!limit_next_wait(request.get(), deadline)) return response;
    request.before_operation();
    if (!::WinHttpReceiveResponse(request.get(), nullptr)) {
      request.note_failed_start();
      note_reuse();
      return response;
    }
    if (!request.wait_for(WINHTTP_CALLBACK_STATUS_HEADERS_AVAILABLE, deadline, give_up)) {
      note_reuse();
      return response;
    }

    DWORD status = 0;
    DWORD size = sizeof status;
    if (!::WinHttpQueryHeaders(request.get(), WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                               WINHTTP_HEADER_NAME_BY_INDEX, &status, &size,
                               WINHTTP_NO_HEADER_INDEX)) {
      return response;
    }
    response.status = static_cast<int>(status);
    if (!is_success_status(status)) {
      response.outcome = HttpOutcome::bad_status;  // its body is never read
      return response;
    }
    response.outcome = HttpOutcome::body_failure;
    std::string bytes;
    std::vector<char> buffer(64 * 1024);
    while (true) {
      if (!limit_next_wait(request.get(), deadline)) return response;
      request.before_operation();
      // Asynchronous reads report their size only to the callback.
      if (!::WinHttpReadData(request.get(), buffer.data(), static_cast<DWORD>(buffer.size()),
                             nullptr) ||
          !request.wait_for(WINHTTP_CALLBACK_STATUS_READ_COMPLETE, deadline, give_up)) {
        return response;
      }
      const DWORD read = request.bytes_read();
      if (read == 0) break;  // the whole body is in
      if (read > options_.max_body_bytes - bytes.size()) return response;
      bytes.append(buffer.data(), read);
    }
    response.outcome = HttpOutcome::ok;
    response.body = decode_to_utf8(bytes, charset_from_content_type(content_type_of(request.get())));
    return response;
  }

  // One connect handle per origin, kept for the client's lifetime: WinHTTP keeps
  // the session's pool of keep-alive connections per origin and hands a free one
  // to each request, so requests on several threads share the pool. A handle is
  // never replaced while the client lives, because requests on other threads may
  // still use it.
  HINTERNET connection_for(const Target& target) {
    const std::lock_guard<std::mutex> lock(connections_mutex_);
    UniqueInternet& connection = connections_[{target.host, target.port}];
    if (!connection) {
      connection.reset(::WinHttpConnect(session_.get(), target.host.c_str(), target.port, 0));
    }
    return connection.get();
  }

  // Declared before the connections so that they are closed first.
  UniqueInternet session_;
  std::mutex connections_mutex_;
  std::map<std::pair<std::wstring, INTERNET_PORT>, UniqueInternet> connections_;  // guarded
  HttpClientOptions options_;
};

}  // namespace

std::unique_ptr<HttpClient> make_http_client(const HttpClientOptions& options) {
  try {
    const std::wstring agent = widen(options.user_agent);
    const wchar_t* agent_or_none = agent.empty() ? nullptr : agent.c_str();
    // The system's proxy configuration; older systems (and Wine) know only the
    // default-proxy form. The session settles the proxy (auto-detection included,
    // which can take seconds) on its first request and keeps the answer: a
    // context's one session settles it in the warm-up, before a battle's roster.
    UniqueInternet session(::WinHttpOpen(agent_or_none, WINHTTP_ACCESS_TYPE_AUTOMATIC_PROXY,
                                         WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS,
                                         WINHTTP_FLAG_ASYNC));
    if (!session) {
      session.reset(::WinHttpOpen(agent_or_none, WINHTTP_ACCESS_TYPE_DEFAULT_PROXY,
                                  WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS,
                                  WINHTTP_FLAG_ASYNC));
    }
    if (!session) return nullptr;
    // Enough connections per origin for every request an export has in flight;
    // where the option is unknown the system's own limit stays.
    DWORD connections = 16;
    (void)::WinHttpSetOption(session.get(), WINHTTP_OPTION_MAX_CONNS_PER_SERVER, &connections,
                             sizeof connections);
    return std::make_unique<WinHttpClient>(std::move(session), options);
  } catch (...) {
    return nullptr;
  }
}

}  // namespace quillfen::net
