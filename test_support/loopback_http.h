// A minimal HTTP/1.0 client for 127.0.0.1, used by tests to drive their helper
// servers. It is separate from the library's HTTP client on purpose: the code under
// test must not be what sets up its own test.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quillfen::test {

struct LoopbackReply {
  int status = 0;
  std::string body;
};

// Sends METHOD TARGET with `body` to 127.0.0.1:port and reads the reply until the
// server closes the connection. Nothing on a connection or protocol failure.
std::optional<LoopbackReply> loopback_request(std::uint16_t port, std::string_view method,
                                              std::string_view target, std::string_view body);

// The bytes of one HTTP/1.0 request with a JSON body (shared by both socket layers).
std::string build_loopback_request(std::uint16_t port, std::string_view method,
                                   std::string_view target, std::string_view body);

// Splits a raw HTTP/1.x reply into status and body (shared by both socket layers).
std::optional<LoopbackReply> parse_loopback_reply(std::string_view raw);

}  // namespace quillfen::test
