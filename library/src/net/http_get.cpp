// The library's plain GET for the front end (the version manifest).
#include "quillfen/net.h"
#include "library/src/net/charset.h"
#include "library/src/net/http_client.h"

#include <cstring>
#include <new>
#include <string_view>

using namespace std::chrono_literals;

// Returns a heap copy that the caller must release with quillfen_http_free_string, or null for
// every kind of failure. The catch-all keeps exceptions from crossing the C boundary.
extern "C" char* quillfen_http_get(const char* url) {
  try {
    if (url == nullptr) return nullptr;
    const std::string_view text(url);
    if (!quillfen::net::is_valid_utf8(text)) return nullptr;
    quillfen::net::HttpClientOptions options;
    options.total_limit = 3s;  // no User-Agent on purpose
    auto client = quillfen::net::make_http_client(options);
    if (!client) return nullptr;
    const auto response = client->get(text);
    if (response.outcome != quillfen::net::HttpOutcome::ok) return nullptr;
    // The caller gets no length, only a C string, so a NUL inside the body would make it look cut
    // short. Such a body counts as a failure.
    if (response.body.find('\0') != std::string::npos) return nullptr;
    char* copy = new (std::nothrow) char[response.body.size() + 1];
    if (copy == nullptr) return nullptr;
    std::memcpy(copy, response.body.data(), response.body.size());
    copy[response.body.size()] = '\0';
    return copy;
  } catch (...) {
    return nullptr;
  }
}

// Must stay delete[] to match the new[] above; deleting null does nothing.
extern "C" void quillfen_http_free_string(char* text) { delete[] text; }
