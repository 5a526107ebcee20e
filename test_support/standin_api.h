// How a test reaches the stand-in publisher API (tools/standin_api/standin_api.py).
//
// ctest starts one server per run (fixture "standin_api") and leaves its port in the
// file named by QUILLFEN_STANDIN_PORT_FILE; test programs under Wine reach the same
// server over the loopback. Each StandinApi object opens its own session on it, so
// accounts, faults and recorded requests of one test never leak into another, even
// when ctest runs programs in parallel.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace quillfen::test {

struct RecordedRequest {
  std::string method;                         // "GET", "HEAD", ...
  std::string path;                           // without the session prefix
  std::map<std::string, std::string> params;  // decoded query parameters
  std::string user_agent;                     // empty when none was sent
  bool has_user_agent = false;
  int client_port = 0;  // the same port for requests sent over one connection
  bool limited = false;  // over the per-id request limit (set_rate_limit)
  // Server clock, seconds: when the request arrived and when its answer was out
  // (0 while it is still being answered).
  double arrived = 0;
  double answered = 0;
};

// A request as the publishers' API sees it: "path application_id=.. account_id=..
// tank_id=.." (the parameters it has). Requests in flight together arrive in any
// order, so tests compare these keys sorted.
std::string request_key(const std::string& path, const std::string& application_id,
                        const std::string& account_ids, const std::string& tank_id = "");
std::vector<std::string> sorted_request_keys(const std::vector<RecordedRequest>& requests);

class StandinApi {
 public:
  // Connects to the fixture's server with a fresh session. Without one the
  // calling test fails (ADD_FAILURE) and every request below fails too.
  StandinApi();

  std::uint16_t port() const { return port_; }
  // "http://127.0.0.1:PORT/s/SESSION": use it as an API origin or tank-list base.
  const std::string& base_url() const { return base_url_; }
  std::string url(std::string_view path) const { return base_url_ + std::string(path); }
  // The same session as the Lesta API origin (its encyclopedia is Lesta's).
  std::string lesta_base_url() const { return base_url_ + "/lesta"; }
  // The same session over HTTPS, from a server whose certificate is self-signed
  // (so no client that verifies certificates may talk to it).
  std::string self_signed_url(std::string_view path) const;

  // Control requests (see the server's description); each fails the test when the
  // server refuses it.
  void set_accounts(std::string_view json_object);  // {"<id>": value, ...}
  void set_unknown_accounts(std::string_view mode);  // "synthetic", "null", "absent"
  void set_tankstats(std::string_view json_object);  // {"<tank>": {"<id>": value}}
  void set_tank_list(bool lesta, std::string_view text);
  void set_manifest(std::string_view text);
  // {"<tank_id>": {"name": .., "tier": .., "type": .., ...}}; Lesta's is served
  // below lesta_base_url().
  void set_encyclopedia(bool lesta, std::string_view json_object);
  // ["id", ...]: the only ids the session accepts from now on.
  void set_valid_application_ids(std::string_view json_array);
  void add_faults(std::string_view json_array);  // [{"kind": ...}, ...]
  // Refuses, as the publishers do, an API request whose application id already
  // sent `per_second` requests in the `window` before it (the publishers' is one
  // second); 0 lifts the limit. With `refuse` false such requests are only marked
  // `limited` in the record.
  void set_rate_limit(int per_second, bool refuse = true,
                      std::chrono::milliseconds window = std::chrono::milliseconds(1000));

  // Closes a connection `idle` after the session's last request on it, as real
  // servers close idle kept-alive connections (the server's own limit is 60 s).
  void set_idle_close(std::chrono::milliseconds idle);

  // Every request the session has seen, oldest first.
  std::vector<RecordedRequest> requests() const;

 private:
  bool control(std::string_view action, std::string_view body) const;

  std::uint16_t port_ = 0;
  std::uint16_t tls_port_ = 0;
  std::string session_;
  std::string base_url_;
};

}  // namespace quillfen::test
