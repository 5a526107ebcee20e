/*
 * Asks the publisher's API, tank by tank and in batches of players, who has battles in a test
 * tank, and marks those players as testers. run_tester_check picks the publisher's texts and
 * guards the whole run, check_unguarded prepares the ids and the client, check_tank sends the
 * batches, and mark_testers applies each answer. They share the players list, where the only
 * change made is setting is_tester to true. A failure travels up as a StepResult and ends as a log
 * line, so marks set before it stay.
 */
#include "library/src/commands/export_players/tester_check.h"

#include "library/src/commands/export_players/publisher_api.h"
#include "library/src/commands/export_players/step_result.h"
#include "library/src/commands/export_players/tank_database.h"
#include "library/src/lib/library_log.h"

namespace quillfen::export_players {
namespace {

// The Wargaming and Lesta forms differ only in these texts and id positions.
struct Form {
  bool lesta;
  std::string prefix;
  std::string failure_prefix;  // "tester check" / "tester check lesta"
  // Index of the first of two neighbouring ids in the configured list, taken modulo its length:
  // position 6 in a list of three gives entries 0 and 1.
  std::size_t first_id_position;
};

Form form_for(bool lesta) {
  if (lesta) return {true, "[tester_check_lesta] ", "tester check lesta", 0};
  return {false, "[tester_check] ", "tester check", 6};
}

// Walks value.all.battles. A missing step yields false, so an account without data for the tank is
// simply not marked.
bool has_tank_battles(const nlohmann::json& value) {
  const nlohmann::json* all = find_member(value, "all");
  const nlohmann::json* battles = all ? find_member(*all, "battles") : nullptr;
  if (battles == nullptr) return false;
  // The JSON parser stores a non-negative integer as unsigned, so 1 passes, while 0, -1 and 2.0 do
  // not.
  if (battles->is_number_unsigned()) return battles->get<std::uint64_t>() > 0;
  return false;  // a negative or non-integer count marks nobody
}

// Called twice for each batch: with the real application id for the request, and with the mask for
// the log line, which keeps the id out of the log.
std::string tankstats_url(const std::string& origin, std::string_view application_id,
                          const std::string& account_ids, std::uint16_t tank_id) {
  return origin + "/wotb/account/tankstats/?application_id=" + std::string(application_id) +
         "&account_id=" + account_ids + "&tank_id=" + std::to_string(tank_id);
}

// Checks one batch's answer and marks the accounts it lists with battles in the
// tank. False (after a log line) when the answer's status refuses the batch.
bool mark_testers(const nlohmann::json& answer, const Form& form, std::uint16_t tank_id,
                  PlayersList& players) {
  const nlohmann::json* status = find_member(answer, "status");
  const bool is_string = status != nullptr && status->is_string();
  const bool is_ok = is_string && status->get_ref<const std::string&>() == "ok";
  // The two forms differ in strictness. Lesta needs the status to be exactly "ok", so a missing
  // one refuses the batch. Wargaming refuses only a string other than "ok", which is also why
  // `status` can be dereferenced in the log line below.
  if (form.lesta ? !is_ok : (is_string && !is_ok)) {
    library::log_line(form.lesta ? form.prefix + "API status not ok"
                                 : form.prefix + "API status not ok: " +
                                       status->get_ref<const std::string&>());
    return false;
  }
  const nlohmann::json* data = find_member(answer, "data");
  // An accepted answer without a data object marks nobody but still counts as success, so the
  // check goes on.
  if (data == nullptr || !data->is_object()) return true;
  // The loop runs over the roster, not the answer: accounts that the answer holds but the roster
  // lacks are ignored, and log lines follow roster order.
  for (PlayerRecord& record : players) {
    const nlohmann::json* value = find_member(*data, std::to_string(record.account_id));
    if (value == nullptr || !has_tank_battles(*value)) continue;
    // Only ever set, never cleared, so a later tank without battles cannot undo the mark of an
    // earlier one.
    record.is_tester = true;
    library::log_line(form.prefix + "Player " + std::to_string(record.account_id) +
                      " is a TESTER (tank_id=" + std::to_string(tank_id) + ")");
  }
  return true;
}

// Sends one tank's batches in order and stops at the first that fails. With an empty roster it
// logs the tank, sends nothing and succeeds.
StepResult check_tank(net::HttpClient& client, const Form& form, const std::string& origin,
                      const std::string (&ids)[2], std::uint16_t tank_id, PlayersList& players,
                      const ApiTiming& timing) {
  library::log_line(form.prefix + "Checking tank_id=" + std::to_string(tank_id));
  // `batch` restarts at 0 for each tank, so each tank begins with the first id. With a batch size
  // of 100, 250 players give the ranges 0-100, 100-200 and 200-250, sent with ids 0, 1 and 0.
  for (std::size_t begin = 0, batch = 0; begin < players.size(); begin += api_batch_size, ++batch) {
    const std::size_t end = std::min(players.size(), begin + api_batch_size);
    const std::string account_ids = joined_account_ids(players, begin, end);
    const std::string url = tankstats_url(origin, query_value(ids[batch % 2]), account_ids, tank_id);
    library::log_line(form.prefix + "GET " +
                      tankstats_url(origin, application_id_mask, account_ids, tank_id));
    const AttemptLines lines{
        [&](int attempt) {
          return form.prefix + "network error (attempt " + std::to_string(attempt) + "/" +
                 std::to_string(api_attempts) + ")";
        },
        [&](const std::string& status, int attempt) {
          return form.prefix + "http=" + status + " (attempt " + std::to_string(attempt) + "/" +
                 std::to_string(api_attempts) + ")";
        }};
    const auto answer = get_json_with_retries(client, url, timing, lines);
    if (!answer) {
      library::log_line(form.prefix + "Failed to get valid response for tank_id=" +
                        std::to_string(tank_id) + " after retries");
      return StepResult::failure(form.failure_prefix + ": retries exhausted");
    }
    if (!mark_testers(*answer, form, tank_id, players)) {
      return StepResult::failure(form.failure_prefix + ": api status not ok");
    }
  }
  return StepResult::success();
}

StepResult check_unguarded(PlayersList& players, const Form& form,
                           const std::vector<std::uint16_t>& test_tanks, const ApiTiming& timing) {
  const std::vector<std::string> configured = application_ids(form.lesta);
  // This must come before the ids are picked: the modulo by the list's size would otherwise divide
  // by zero.
  if (configured.empty()) {
    library::log_line(missing_application_ids_line(form.lesta));
    return StepResult::failure(form.failure_prefix + ": application id not configured");
  }
  // A shorter list than the published one wraps around, as the rotations do.
  const std::string ids[2] = {configured[form.first_id_position % configured.size()],
                              configured[(form.first_id_position + 1) % configured.size()]};
  net::HttpClientOptions options;
  options.total_limit = timing.request_limit;
  options.user_agent = api_user_agent;
  auto client = net::make_http_client(options);
  if (!client) return StepResult::failure("http client build failed");
  const std::string origin = api_origin(form.lesta);
  // One failed tank ends the check, and the tanks after it are not asked about.
  for (std::uint16_t tank_id : test_tanks) {
    StepResult result = check_tank(*client, form, origin, ids, tank_id, players, timing);
    if (!result) return result;
  }
  return StepResult::success();
}

}  // namespace

// Applies a single parsed answer without any network, through the same code as the real check.
// False means that the status refused the answer, in which case no player was changed.
bool mark_testers_from_answer(const nlohmann::json& answer, bool lesta, std::uint16_t tank_id,
                              PlayersList& players) {
  return mark_testers(answer, form_for(lesta), tank_id, players);
}

void run_tester_check(PlayersList& players, bool lesta) {
  run_tester_check(players, lesta, test_tank_ids(), tester_check_timing());
}

void run_tester_check(PlayersList& players, bool lesta,
                      const std::vector<std::uint16_t>& test_tanks, const ApiTiming& timing) {
  const Form form = form_for(lesta);
  try {
    // Returns before any id is looked up or client built, so an empty tank list costs one log line
    // and no request.
    if (test_tanks.empty()) {
      library::log_line(lesta ? form.prefix + "No test tanks found in database"
                              : form.prefix + "No test tanks found in database, skipping tester check");
      return;
    }
    library::log_line(form.prefix + "Found " + std::to_string(test_tanks.size()) +
                      (lesta ? " test tanks" : " test tanks in database"));
    const StepResult result = check_unguarded(players, form, test_tanks, timing);
    if (!result) library::log_line(form.prefix + "Error: " + result.message);
  } catch (...) {
    // Best-effort: nothing reaches the export, which goes on to write the file.
  }
}

}  // namespace quillfen::export_players
