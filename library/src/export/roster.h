// Builds the players list from a decoded recording: one record per account seen
// in the login packet's arguments or in any arena-update roster, merged in packet
// order.
//
// Contract:
//  - Nicknames: the first one seen for an account stays. Team, clan, platoon,
//    tank id, gun marks and boosters: the last one seen wins.
//  - When the arena updates name fewer than two distinct teams, the login
//    packet's account list is split in halves (first half team 1).
//  - Records are ordered by team (1, 2, then any other or none), then by the
//    account's first position in the login packet's account list (unlisted
//    accounts last), then by account id: a total order.
//  - The author is the login packet's nickname; only when the recording holds no
//    login packet, the nickname in `author_hint`, a recording folder's name
//    (recording_folder_name.h). The first record (by account id) whose nickname
//    equals the author's after full Unicode lower-casing gets is_author; no other
//    record is marked.
//  - Platoon mates come from the accounts that share the record's final team and
//    platoon id; a platoon of one gets no mate list.
//  - Tank attributes come from `lookup` for every known tank id.
//  - Only for a stream read by the strict reader, each player entry with vehicle
//    data logs a "[DEBUG] ..." line.
// Any decoded input gives a list; nothing here fails.
#pragma once

#include "library/src/export/player_record.h"
#include "library/src/tanks/tank_database.h"
#include "library/src/recording/decoded_stream.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace quillfen::exporting {

using tanks::TankInfo;

using TankLookup = std::function<std::optional<TankInfo>(std::uint16_t)>;

PlayersList build_roster(const recording::DecodedStream& stream, const TankLookup& lookup,
                         std::string_view author_hint = {});

// Tier, short name, class and test flag of each record's tank from `lookup`, for
// a roster built before the tank data was there (build_roster does the same).
void fill_tank_attributes(PlayersList& players, const TankLookup& lookup);

// The debug line of one player entry (without going through the log), exposed
// for tests: "[DEBUG] <nickname> serialized_veh_data[0..16]: <hex> => tank_id=<id|None>".
std::string vehicle_debug_line(const std::string& nickname,
                               const std::vector<std::uint8_t>& serialized_veh_data);

}  // namespace quillfen::exporting
