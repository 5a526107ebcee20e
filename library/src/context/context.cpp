/*
 * Gathers what a context asks the publisher's API with. Each call of api_target or tank_source
 * takes the region and ids as they are at that moment, but hands out the same limiter and HTTP
 * client, so request budgets and open connections carry over from one export to the next. The ids
 * and the client have a mutex each. prepare_connection fills that same client from background
 * threads before an export needs it.
 */
#include "library/src/context/context.h"

#include "library/src/net/http_client.h"
#include "library/src/publisher_api/publisher_api.h"

#include <algorithm>
#include <utility>

namespace quillfen::context {

Environment real_environment(const Settings& settings) {
  Environment environment;
  environment.make_http_client = &net::make_http_client;
  environment.now = [] { return std::chrono::system_clock::now(); };
  environment.log = file_log_sink(settings.data_folder);
  return environment;
}

Context::Context(const publisher_api::Publisher& publisher, Settings settings,
                 Environment environment)
    : publisher_(publisher), settings_(std::move(settings)), environment_(std::move(environment)) {}

void Context::set_player_application_ids(const std::string& ids) {
  const std::lock_guard<std::mutex> lock(player_ids_mutex_);
  player_ids_ = ids;
}

std::vector<std::string> Context::application_ids() const {
  // Presence decides, not content: a list that is present but empty would still be returned.
  if (settings_.application_ids_from_environment) {
    return *settings_.application_ids_from_environment;
  }
  {
    const std::lock_guard<std::mutex> lock(player_ids_mutex_);
    // When splitting yields no id, control falls through to the build's list.
    auto ids = split_id_list(player_ids_);
    if (!ids.empty()) return ids;
  }
  return settings_.built_in_application_ids;
}

publisher_api::ApiTarget Context::api_target() {
  publisher_api::ApiTarget target;
  target.publisher = &publisher_;
  target.origin = publisher_api::api_origin_for(publisher_, settings_.api_base, region());
  target.application_ids = application_ids();
  target.requests_per_second = settings_.requests_per_second;
  target.requests_in_flight = static_cast<std::size_t>(settings_.requests_in_flight);
  // A pointer into this context, which must therefore outlive the target.
  target.limiter = &limiter_;
  target.make_http_client = environment_.make_http_client;
  target.connections = api_connections();
  target.pause = environment_.pause;
  return target;
}

std::shared_ptr<net::HttpClient> Context::api_connections() {
  const std::lock_guard<std::mutex> lock(connections_mutex_);
  // The lock is held while the factory runs, so two threads cannot make two clients. A null result
  // is not final: the next call tries again.
  if (!connections_ && environment_.make_http_client) {
    net::HttpClientOptions options;
    options.user_agent = publisher_api::api_user_agent;
    connections_ = environment_.make_http_client(options);
  }
  return connections_;
}

void Context::prepare_connection() {
  using namespace std::chrono_literals;
  const std::string url =
      publisher_api::api_origin_for(publisher_, settings_.api_base, region()) + "/";
  // At least one thread, even when the setting is 0 or negative.
  const auto count = static_cast<std::size_t>(std::max(1, settings_.requests_in_flight));
  // The url is captured by value because the threads outlive this call.
  warmer_.start(count, [this, url](const net::GiveUp& give_up) {
    if (const std::shared_ptr<net::HttpClient> pool = api_connections()) {
      (void)pool->connect_ahead(url, 8s, give_up);
    }
  });
}

tanks::TankSource Context::tank_source() {
  tanks::TankSource source;
  source.api = api_target();
  source.tanks_db_base = settings_.tanks_db_base;
  source.cache_folder = settings_.data_folder;
  source.now = environment_.now ? environment_.now
                                : [] { return std::chrono::system_clock::now(); };
  return source;
}

}  // namespace quillfen::context
