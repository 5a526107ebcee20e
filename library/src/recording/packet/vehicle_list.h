// The roster of the 4.x recordings: the arena's vehicle list, sent as a pickled
// list of one tuple per vehicle instead of the later UpdateArena message.
//
// Positions of a tuple, read from the game's own 4.10 recordings (checked against
// meta.json and the kill events of the same recording): 0 vehicle id, 1 the tank's
// compact descriptor (bytes; its first two bytes little-endian are the tank id, as
// in serialized_veh_data), 2 nickname, 3 team, 4 alive flag, 5 a flag, 6 account id,
// 7 clan tag, 8 clan id, and eight more members that no recording at hand fills with
// anything the roster needs. Only positions 0 to 7 are read; a tuple may be longer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "library/src/recording/packet/update_arena.h"
#include "library/src/recording/result.h"

namespace quillfen::recording::packet {

// The arena-update kind (the varint before the message) of the full vehicle list.
// The other kinds of that version (period, statistics, kills, base points) carry
// no roster.
inline constexpr std::uint64_t kVehicleListUpdate = 1;

// Decodes the pickle of a vehicle list into the players an UpdateArena would hold
// (vehicle id, descriptor as serialized_veh_data, nickname, team, account id, clan
// tag; an empty clan tag is none). Fails on a pickle that does not decode, a root
// that is not a list or tuple, an entry that is not a tuple of at least eight
// members, or a member of the wrong kind: integers that do not fit in 32 bits, a
// descriptor that is not bytes, a nickname or clan tag that is not UTF-8 text or
// bytes. Never throws.
Result<UpdateArena> decode_vehicle_list(std::span<const std::byte> pickle);

}  // namespace quillfen::recording::packet
