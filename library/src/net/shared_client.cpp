/*
 * Lets several users send over one shared client while each can abandon its own requests without
 * ending those of the others.
 */
#include "library/src/net/http_client.h"

#include <utility>

namespace quillfen::net {
namespace {

class SharedClient final : public HttpClient {
 public:
  // The base is initialised before pool_, so default_limit() is read before the pointer is moved
  // away.
  explicit SharedClient(std::shared_ptr<HttpClient> pool)
      : HttpClient(pool->default_limit()), pool_(std::move(pool)) {}

  HttpResponse send(const HttpRequest& request) override {
    HttpRequest mine = request;
    // Either the request's own signal or this wrapper's flag can end it.
    mine.give_up = request.give_up.with(abandon_flag());
    return pool_->send(mine);
  }

 private:
  std::shared_ptr<HttpClient> pool_;
};

}  // namespace

std::unique_ptr<HttpClient> share_connections(std::shared_ptr<HttpClient> pool) {
  if (!pool) return nullptr;
  return std::make_unique<SharedClient>(std::move(pool));
}

}  // namespace quillfen::net
