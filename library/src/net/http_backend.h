// What both backends of HttpClient share, so that they keep its promises alike.
#pragma once

#include "library/src/net/http_client.h"

namespace quillfen::net {

constexpr bool is_success_status(long long status) noexcept {
  return status >= 200 && status <= 299;
}

// Runs one backend request for get(): nothing is thrown (only allocation can
// throw there, and that counts as a failed read), and a body comes back only
// with an ok outcome.
template <typename Request>
HttpResponse guarded_request(Request&& request) noexcept {
  HttpResponse response;
  try {
    response = request();
  } catch (...) {
    response = HttpResponse{};
    response.outcome = HttpOutcome::body_failure;
  }
  if (response.outcome != HttpOutcome::ok) response.body.clear();
  return response;
}

}  // namespace quillfen::net
