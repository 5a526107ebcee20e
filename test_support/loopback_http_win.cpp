/*
 * Performs one blocking HTTP exchange over Winsock: start the library if needed, connect, send the
 * whole request, then collect bytes until the peer closes, and parse them.
 */
#include "test_support/loopback_http.h"

#include <winsock2.h>
#include <ws2tcpip.h>

namespace quillfen::test {

namespace {

// The static's initialiser runs once even with several threads, and a failed start is remembered
// as well.
bool winsock_ready() {
  // Started once for the test program's lifetime; the process end releases it.
  static const bool ready = [] {
    WSADATA data;
    return ::WSAStartup(MAKEWORD(2, 2), &data) == 0;
  }();
  return ready;
}

// Closes the socket on every return after its creation; Winsock handles need closesocket, not
// CloseHandle.
struct SocketCloser {
  SOCKET s;
  ~SocketCloser() { ::closesocket(s); }
};

}  // namespace

std::optional<LoopbackReply> loopback_request(std::uint16_t port, std::string_view method,
                                              std::string_view target, std::string_view body) {
  if (!winsock_ready()) return std::nullopt;
  const SOCKET s = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (s == INVALID_SOCKET) return std::nullopt;
  SocketCloser closer{s};
  // Winsock takes this limit as milliseconds in a DWORD, not as a timeval. It applies to each
  // receive call.
  DWORD limit_ms = 10000;
  ::setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&limit_ms),
               sizeof limit_ms);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    return std::nullopt;
  }
  const std::string request = build_loopback_request(port, method, target, body);
  std::size_t sent = 0;
  // send may take only part of the data, so sent marks where the next call resumes.
  while (sent < request.size()) {
    const int n = ::send(s, request.data() + sent, static_cast<int>(request.size() - sent), 0);
    if (n <= 0) return std::nullopt;
    sent += static_cast<std::size_t>(n);
  }
  std::string raw;
  char buffer[16384];
  while (true) {
    const int n = ::recv(s, buffer, sizeof buffer, 0);
    if (n < 0) return std::nullopt;
    // Zero means that the peer has closed its side in an orderly way, which ends the reply.
    if (n == 0) break;
    raw.append(buffer, static_cast<std::size_t>(n));
  }
  return parse_loopback_reply(raw);
}

}  // namespace quillfen::test
