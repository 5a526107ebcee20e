/*
 * Formats requests and parses replies as plain strings, leaving the socket work to the platform
 * code.
 */
#include "test_support/loopback_http.h"

#include <charconv>

namespace quillfen::test {

std::optional<LoopbackReply> parse_loopback_reply(std::string_view raw) {
  // "HTTP/1.x NNN reason\r\n...headers...\r\n\r\nbody"
  if (raw.substr(0, 5) != "HTTP/" || raw.size() < 12) return std::nullopt;
  const std::size_t space = raw.find(' ');
  // In "HTTP/1.0 200 OK" the space is at 8 and the digits are at 9 to 11, so the text must reach
  // at least 12 bytes for the three-character read below.
  if (space == std::string_view::npos || space + 4 > raw.size()) return std::nullopt;
  LoopbackReply reply;
  const char* first = raw.data() + space + 1;
  if (std::from_chars(first, first + 3, reply.status).ec != std::errc()) return std::nullopt;
  const std::size_t end_of_headers = raw.find("\r\n\r\n");
  if (end_of_headers == std::string_view::npos) return std::nullopt;
  // The first blank line ends the headers; the body after it may be empty.
  reply.body = std::string(raw.substr(end_of_headers + 4));
  return reply;
}

std::string build_loopback_request(std::uint16_t port, std::string_view method,
                                   std::string_view target, std::string_view body) {
  std::string request;
  request.append(method).append(" ").append(target).append(" HTTP/1.0\r\n");
  request.append("Host: 127.0.0.1:").append(std::to_string(port)).append("\r\n");
  request.append("Content-Type: application/json\r\n");
  // Counts bytes, so UTF-8 text outside ASCII counts more than its characters.
  request.append("Content-Length: ").append(std::to_string(body.size())).append("\r\n");
  request.append("Connection: close\r\n\r\n");
  request.append(body);
  return request;
}

}  // namespace quillfen::test
