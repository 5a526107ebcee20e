#include "library/src/publisher_api/tank_statistics.h"

#include "library/src/publisher_api/publisher_api.h"
#include "library/src/publisher_api/tester_check.h"
#include "library/src/context/library_log.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <utility>

namespace quillfen::publisher_api {

using exporting::PlayerRecord;
using exporting::PlayersList;
namespace {

// A count that the answer states as a non-negative integer; nothing otherwise.
std::optional<std::uint32_t> stated_count(const nlohmann::json& object, std::string_view name) {
  const nlohmann::json* value = find_member(object, name);
  if (value == nullptr || !value->is_number_unsigned()) return std::nullopt;
  const auto count = value->get<std::uint64_t>();
  return static_cast<std::uint32_t>(std::min<std::uint64_t>(count, std::numeric_limits<std::uint32_t>::max()));
}

void apply_tank_account(PlayerRecord& record, const nlohmann::json& value, std::uint16_t tank_id) {
  // An answer for another tank says nothing about this one.
  if (const nlohmann::json* tank = find_member(value, "tank_id");
      tank != nullptr && !(tank->is_number_unsigned() && tank->get<std::uint64_t>() == tank_id)) {
    return;
  }
  const nlohmann::json* all = find_member(value, "all");
  if (all == nullptr || !all->is_object()) return;
  const std::optional<std::uint32_t> battles = stated_count(*all, "battles");
  if (!battles) return;
  record.tank_battles = *battles;
  record.tank_win_rate.reset();
  if (*battles > 0) {
    // The same single-precision division as the overall win rate.
    const float wins = static_cast<float>(stated_count(*all, "wins").value_or(0));
    record.tank_win_rate = wins / static_cast<float>(*battles) * 100.0f;
  }
}

}  // namespace

std::vector<std::size_t> tank_statistics_id_positions(std::size_t configured,
                                                      const Publisher& publisher) {
  std::vector<std::size_t> positions;
  const std::vector<std::size_t> testers = tester_check_id_positions(configured, publisher);
  for (std::size_t at = 0; at < configured; ++at) {
    if (configured <= 2 || std::find(testers.begin(), testers.end(), at) == testers.end()) {
      positions.push_back(at);
    }
  }
  return positions;
}

void plan_tank_statistics(const PlayersList& players, const ApiTarget& target,
                          const ApiTiming& timing, TankStatisticsPlan& plan) {
  // Distinct tanks in order of first appearance, each with its accounts in list order.
  std::vector<std::pair<std::uint16_t, std::vector<std::uint32_t>>> tanks;
  for (const PlayerRecord& record : players) {
    if (!record.tank_id) continue;
    auto it = std::find_if(tanks.begin(), tanks.end(),
                           [&](const auto& tank) { return tank.first == *record.tank_id; });
    if (it == tanks.end()) it = tanks.insert(tanks.end(), {*record.tank_id, {}});
    it->second.push_back(record.account_id);
  }
  if (tanks.empty()) return;
  if (target.application_ids.empty()) {
    plan.unconfigured = true;
    return;
  }
  const Publisher& publisher = *target.publisher;
  IdRotation rotation{tank_statistics_id_positions(target.application_ids.size(), publisher)};
  const BatchForm form{std::string(publisher.tank_statistics_prefix), AttemptLineStyle::naming_url,
                       timing.request_limit};
  const std::string& origin = target.origin;
  for (const auto& [tank_id, accounts] : tanks) {
    const std::uint16_t tank = tank_id;
    const std::size_t batches =
        plan_batches(target.application_ids, accounts, rotation,
                     [&origin, tank](std::string_view id, const std::string& account_ids) {
                       return tankstats_url(origin, id, account_ids, tank);
                     },
                     form, plan.requests);
    plan.tank_of_request.insert(plan.tank_of_request.end(), batches, tank);
    rotation.start += batches;
  }
}

void apply_tank_statistics(PlayersList& players, const Publisher& publisher,
                           const TankStatisticsPlan& plan, ApiRequestRunner& runner,
                           std::size_t first) {
  const std::string prefix(publisher.tank_statistics_prefix);
  if (plan.unconfigured) {
    context::log_line(prefix + "skipped: no application id configured");
    return;
  }
  for (std::size_t i = 0; i < plan.requests.requests.size(); ++i) {
    try {
      context::log_line(plan.requests.get_lines[i]);
      const ApiAnswer answer = runner.wait(first + i);
      if (runner.cancelled()) return;  // nothing of it counts any more
      context::write_log_lines(answer.log_lines);
      const std::string tank = std::to_string(plan.tank_of_request[i]);
      if (!answer.json) {
        context::log_line(prefix + "no answer for tank_id=" + tank + ", left out");
      } else if (!merge_tank_statistics_answer(*answer.json, publisher, plan.tank_of_request[i],
                                               players)) {
        context::log_line(prefix + "API status not ok for tank_id=" + tank + ", left out");
      }
    } catch (...) {
      // Only allocation throws here; the players of this tank stay without the numbers.
    }
  }
}

bool merge_tank_statistics_answer(const nlohmann::json& answer, const Publisher& publisher,
                                  std::uint16_t tank_id, PlayersList& players) {
  if (!status_accepted(answer, publisher)) return false;
  const nlohmann::json* data = find_member(answer, "data");
  if (data == nullptr || !data->is_object()) return true;
  for (PlayerRecord& record : players) {
    if (record.tank_id != tank_id) continue;
    const nlohmann::json* value = find_member(*data, std::to_string(record.account_id));
    if (value != nullptr && value->is_object()) apply_tank_account(record, *value, tank_id);
  }
  return true;
}

}  // namespace quillfen::publisher_api
