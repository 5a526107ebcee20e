/*
 * Cuts a list of accounts into API requests and prepares the log text that belongs to each. The
 * planning loop asks the caller's URL builder for every address twice, once masked for the log and
 * once with the real id, while a helper wraps the masked form in functions that word a failure
 * once its attempt number is known. Both results go into the caller's plan.
 */
#include "library/src/publisher_api/request_planner.h"

#include "library/src/publisher_api/publisher_api.h"

#include <algorithm>

namespace quillfen::publisher_api {
namespace {

// `shown_url` is used in the naming_url style only.
AttemptLines attempt_lines(const std::string& prefix, AttemptLineStyle style,
                           const std::string& shown_url) {
  const std::string for_url =
      style == AttemptLineStyle::naming_url ? " for " + shown_url : std::string();
  const auto attempt_of = [](int attempt) {
    return " (attempt " + std::to_string(attempt) + "/" + std::to_string(api_attempts) + ")";
  };
  // The lambdas capture by value because they are stored in the request and run after this call,
  // when its locals are gone.
  return AttemptLines{
      [=](int attempt) { return prefix + "network error" + for_url + attempt_of(attempt); },
      [=](const std::string& status, int attempt) {
        return prefix + "http=" + status + for_url + attempt_of(attempt);
      },
      [=](int attempt) { return prefix + "request limit exceeded" + for_url + attempt_of(attempt); }};
}

}  // namespace

std::vector<std::size_t> every_position(std::size_t count) {
  std::vector<std::size_t> positions(count);
  for (std::size_t at = 0; at < count; ++at) positions[at] = at;
  return positions;
}

std::size_t plan_batches(const std::vector<std::string>& application_ids,
                         const std::vector<std::uint32_t>& accounts, const IdRotation& rotation,
                         const BatchUrl& url, const BatchForm& form, PlannedRequests& plan) {
  if (rotation.positions.empty()) return 0;  // no id to send them with
  std::size_t batch = 0;
  for (std::size_t begin = 0; begin < accounts.size(); begin += api_batch_size, ++batch) {
    const std::size_t end = std::min(accounts.size(), begin + api_batch_size);
    const std::string account_ids = joined_account_ids(accounts, begin, end);
    // With positions {2, 0} and start 1, batch 0 gets turn 1 (id 0) and batch 1 wraps to turn 0
    // (id 2). The early return above keeps this modulo from dividing by zero.
    const std::size_t turn = (rotation.start + batch) % rotation.positions.size();
    const std::string& id = application_ids[rotation.positions[turn]];
    const std::string shown = url(application_id_mask, account_ids);
    // Both lists grow by one per batch, so one index finds a request and its line;
    // apply_statistics relies on that.
    plan.get_lines.push_back(form.prefix + "GET " + shown);
    plan.requests.push_back(ApiRequest{url(query_value(id), account_ids), id, form.request_limit,
                                       attempt_lines(form.prefix, form.attempt_lines, shown)});
  }
  return batch;
}

}  // namespace quillfen::publisher_api
