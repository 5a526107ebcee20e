// How a step that asks about accounts turns its account ids into requests, in one
// place for the statistics, the tester check and the statistics per tank: the
// publishers take at most api_batch_size accounts a request, and the per-id
// request limit is only kept when the batches spread over the ids.
//
// Contract of plan_batches:
//  - Batches of up to api_batch_size accounts in list order; batch k of one call
//    goes with the application id at rotation.positions[(rotation.start + k) %
//    positions.size()] of `application_ids`. An empty account list (or an empty
//    rotation) adds nothing.
//  - Each request's URL carries the id as query_value(id); the "GET" line shows
//    `prefix` + "GET " + the same URL with application_id_mask instead, and so do
//    the attempt lines in the naming_url style.
//  - Writes no log line: the steps write the planned lines as they take the
//    answers, in the order a one-request-at-a-time export would have.
#pragma once

#include "library/src/publisher_api/api_request_runner.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quillfen::publisher_api {

// The requests of one step in the order it asks them, each with the "GET" line
// that the log shows before its answer.
struct PlannedRequests {
  std::vector<ApiRequest> requests;
  std::vector<std::string> get_lines;
};

// What a failed attempt's line says after the prefix.
enum class AttemptLineStyle {
  naming_url,   // "network error for <shown URL> (attempt n/10)"
  without_url,  // "network error (attempt n/10)": the GET line above names the URL
};

// One batch's URL with `application_id` as it should stand there (encoded, or
// masked for the log) and the batch's account ids as joined_account_ids gives them.
using BatchUrl =
    std::function<std::string(std::string_view application_id, const std::string& account_ids)>;

// The positions of the configured ids that a step's batches take in turn, and the
// turn of its first batch. Every position is below the list's length.
struct IdRotation {
  std::vector<std::size_t> positions;
  std::size_t start = 0;
};

// 0, 1, ..., count - 1: every configured id in turn.
std::vector<std::size_t> every_position(std::size_t count);

// What a step's requests have in common.
struct BatchForm {
  std::string prefix;  // of the GET and attempt lines, e.g. "[wg] "
  AttemptLineStyle attempt_lines = AttemptLineStyle::naming_url;
  std::chrono::milliseconds request_limit{8000};
};

// Appends one request per batch of `accounts` to `plan` (see above); returns how
// many it appended.
std::size_t plan_batches(const std::vector<std::string>& application_ids,
                         const std::vector<std::uint32_t>& accounts, const IdRotation& rotation,
                         const BatchUrl& url, const BatchForm& form, PlannedRequests& plan);

}  // namespace quillfen::publisher_api
