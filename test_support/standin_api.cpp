/*
 * Opens a session of its own on a local HTTP server and steers it for one test. The constructor
 * reads the server's port from a file and builds the session's address. The setters then turn
 * their arguments into a request body for control(), which POSTs it below /_control/SESSION/, and
 * requests() GETs the record back from the same prefix. Code under test talks to /s/SESSION
 * instead, so the session name is what joins the two sides. Port 0 marks an object that found no
 * server: control() and requests() then give up at once.
 */
#include "test_support/standin_api.h"

#include "test_support/loopback_http.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <random>

namespace quillfen::test {
namespace {

std::string port_file_path() {
  const char* path = std::getenv("QUILLFEN_STANDIN_PORT_FILE");
  // Unset and empty count the same, and front() below needs at least one character.
  if (path == nullptr || *path == '\0') return {};
  std::string text = path;
#ifdef _WIN32
  // "/tmp/port" becomes "Z:/tmp/port"; a path that starts with a drive letter stays as it is.
  if (text.front() == '/') text = "Z:" + text;  // Wine shows the Unix root as Z:
#endif
  return text;
}

// The random number and the clock keep names of parallel test programs apart; the counter does so
// within one process, and is atomic so that threads can share it. A name looks like "t123x456n0"
// and goes into URLs unescaped.
std::string new_session_name() {
  static std::atomic<unsigned> counter{0};
  std::random_device rd;
  const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
  return "t" + std::to_string(rd()) + "x" + std::to_string(stamp % 1000000007) + "n" +
         std::to_string(counter++);
}

}  // namespace

// The ids are written even when empty, but tank_id only when it has a value: "/p", "a" and "1,2"
// give "/p application_id=a account_id=1,2".
std::string request_key(const std::string& path, const std::string& application_id,
                        const std::string& account_ids, const std::string& tank_id) {
  std::string key = path + " application_id=" + application_id + " account_id=" + account_ids;
  if (!tank_id.empty()) key += " tank_id=" + tank_id;
  return key;
}

std::vector<std::string> sorted_request_keys(const std::vector<RecordedRequest>& requests) {
  std::vector<std::string> keys;
  for (const RecordedRequest& r : requests) {
    // A parameter the request lacked reads as empty, so absent and empty give the same key.
    // Repeated requests keep one key each.
    const auto param = [&](const char* name) {
      const auto it = r.params.find(name);
      return it == r.params.end() ? std::string() : it->second;
    };
    keys.push_back(request_key(r.path, param("application_id"), param("account_id"),
                               param("tank_id")));
  }
  std::sort(keys.begin(), keys.end());
  return keys;
}

StandinApi::StandinApi() : session_(new_session_name()) {
  const std::string path = port_file_path();
  std::ifstream in(path);
  unsigned port = 0;
  // The range is checked before the cast to 16 bits, which would turn 65537 into 1. Returning here
  // leaves port_ at 0 and base_url_ empty.
  if (path.empty() || !(in >> port) || port == 0 || port > 65535) {
    ADD_FAILURE() << "the stand-in API is not running (no port in '" << path
                  << "'); run the tests through ctest";
    return;
  }
  port_ = static_cast<std::uint16_t>(port);
  base_url_ = "http://127.0.0.1:" + std::to_string(port_) + "/s/" + session_;
  // HTTPS is optional: without this second file tls_port_ stays 0, and only self_signed_url()
  // fails the test for it.
  std::ifstream tls_in(path + ".tls");
  unsigned tls_port = 0;
  if (tls_in >> tls_port && tls_port > 0 && tls_port <= 65535) {
    tls_port_ = static_cast<std::uint16_t>(tls_port);
  }
}

std::string StandinApi::self_signed_url(std::string_view path) const {
  if (tls_port_ == 0) ADD_FAILURE() << "the stand-in API serves no HTTPS";
  return "https://127.0.0.1:" + std::to_string(tls_port_) + "/s/" + session_ + std::string(path);
}

bool StandinApi::control(std::string_view action, std::string_view body) const {
  // Silent, because the constructor has already reported the missing server.
  if (port_ == 0) return false;
  const std::string target = "/_control/" + session_ + "/" + std::string(action);
  const auto reply = loopback_request(port_, "POST", target, body);
  if (!reply || reply->status != 200) {
    // ADD_FAILURE does not end the test, and the setters drop the result, so the test body runs on
    // after a refusal.
    ADD_FAILURE() << "stand-in API refused " << target << " with " << body;
    return false;
  }
  return true;
}

void StandinApi::set_accounts(std::string_view json_object) { control("accounts", json_object); }

void StandinApi::set_unknown_accounts(std::string_view mode) {
  control("unknown_accounts", nlohmann::json{{"mode", mode}}.dump());
}

void StandinApi::set_tankstats(std::string_view json_object) { control("tankstats", json_object); }

void StandinApi::set_tank_list(bool lesta, std::string_view text) {
  control(lesta ? "tank_list/lesta" : "tank_list/wargaming", text);
}

void StandinApi::set_manifest(std::string_view text) { control("manifest", text); }

void StandinApi::set_encyclopedia(bool lesta, std::string_view json_object) {
  control(lesta ? "encyclopedia/lesta" : "encyclopedia/wargaming", json_object);
}

void StandinApi::set_valid_application_ids(std::string_view json_array) {
  // The array is spliced in as text, so ["a"] is sent as {"valid": ["a"]}.
  control("application_ids", std::string("{\"valid\": ") + std::string(json_array) + "}");
}

void StandinApi::add_faults(std::string_view json_array) {
  // With exceptions off, malformed text parses to a discarded value, which is no array either; one
  // check covers both cases.
  const auto faults = nlohmann::json::parse(json_array, nullptr, false);
  if (!faults.is_array()) {
    ADD_FAILURE() << "faults must be a JSON array: " << json_array;
    return;
  }
  control("faults", nlohmann::json{{"faults", faults}}.dump());
}

void StandinApi::set_rate_limit(int per_second, bool refuse, std::chrono::milliseconds window) {
  control("rate_limit", nlohmann::json{{"per_second", per_second},
                                       {"refuse", refuse},
                                       {"window_ms", window.count()}}
                            .dump());
}

void StandinApi::set_idle_close(std::chrono::milliseconds idle) {
  control("idle_close", nlohmann::json{{"ms", idle.count()}}.dump());
}

// An empty result can also mean that the record could not be read; the test has then been failed.
std::vector<RecordedRequest> StandinApi::requests() const {
  std::vector<RecordedRequest> out;
  if (port_ == 0) return out;
  const auto reply = loopback_request(port_, "GET", "/_control/" + session_ + "/requests", "");
  if (!reply || reply->status != 200) {
    ADD_FAILURE() << "cannot read the stand-in API's requests";
    return out;
  }
  const auto list = nlohmann::json::parse(reply->body, nullptr, false);
  if (!list.is_array()) {
    ADD_FAILURE() << "the stand-in API's requests are not a JSON array";
    return out;
  }
  for (const auto& item : list) {
    RecordedRequest request;
    request.path = item.value("path", "");
    request.method = item.value("method", "GET");
    // The named copy keeps the object alive while items() refers to it; a temporary would be gone
    // before the loop body ran.
    const auto params = item.value("params", nlohmann::json::object());
    for (const auto& [name, value] : params.items()) {
      if (value.is_string()) request.params[name] = value.get<std::string>();
    }
    // A null or absent agent leaves has_user_agent false, which tells it from an empty one that
    // was sent.
    if (item.contains("user_agent") && item["user_agent"].is_string()) {
      request.user_agent = item["user_agent"].get<std::string>();
      request.has_user_agent = true;
    }
    request.client_port = item.value("client_port", 0);
    request.limited = item.value("limited", false);
    request.arrived = item.value("time", 0.0);
    request.answered = item.value("answered", 0.0);
    out.push_back(std::move(request));
  }
  return out;
}

}  // namespace quillfen::test
