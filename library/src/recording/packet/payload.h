// Decoded packet payloads and the decoder both stream readers share.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>

#include "library/src/recording/packet/base_player_create_args.h"
#include "library/src/recording/packet/update_arena.h"
#include "library/src/recording/result.h"

namespace quillfen::recording::packet {

inline constexpr std::uint32_t kBasePlayerCreateType = 0;
inline constexpr std::uint32_t kEntityMethodType = 8;

// Method ids whose entity-method packets carry an UpdateArena message: 47, 48, 50,
// 51, 54, 55 and 56. Older game versions number the arena's methods differently;
// recording::arena_update_methods picks the set from the recording's header.
inline constexpr std::uint64_t kArenaUpdateMethodMask = 0x1CD800000000000ULL;
constexpr bool is_arena_update_method(std::uint32_t method_id,
                                      std::uint64_t mask = kArenaUpdateMethodMask) noexcept {
  return method_id < 64 && ((mask >> method_id) & 1U) != 0;
}

// How a game version writes its arena updates: the UpdateArena message, or (4.x) a
// pickle, of which only the vehicle list holds the roster (see vehicle_list.h).
// recording::roster_encoding picks it from the recording's header.
enum class RosterEncoding : std::uint8_t { update_arena, pickled_vehicle_list };

// Type 0: the recording author's login packet.
struct BasePlayerCreatePayload {
  std::string author_nickname;
  std::uint64_t value64 = 0;  // kept, meaning unknown
  std::uint32_t value32 = 0;  // kept, meaning unknown
  BasePlayerCreateArgs args;
  // Set when the nickname was read but the bytes after it were not (a damaged prefix
  // or arguments that did not decode): what was wrong. `args` then holds whatever
  // could be read. Only the lenient reader keeps such a packet, so that one changed
  // argument never costs the author or the other member.
  std::optional<std::string> arguments_problem;
};

// Type 8: a method call on an entity.
struct EntityMethodPayload {
  std::uint32_t method_id = 0;
  // The varint after the fixed prefix; read only for arena-update methods.
  std::optional<std::uint64_t> varint;
  // Present only for arena-update methods whose message fits in the payload; it may
  // still hold no player list.
  std::optional<UpdateArena> roster;
};

// Any other type, or a packet the lenient reader could not decode.
struct UnknownPayload {};

using Payload = std::variant<UnknownPayload, BasePlayerCreatePayload, EntityMethodPayload>;

// Only these types have payloads worth decoding; every other packet is unknown.
constexpr bool may_carry_payload(std::uint32_t type) noexcept {
  return type == kBasePlayerCreateType || type == kEntityMethodType;
}

// The two decoders behind decode_payload, filling `out` in place so that the stream
// readers can keep each kind of payload where they like. On failure `out` may hold
// part of the payload and the error text is returned; on success nothing is. A
// type-0 failure after the nickname also sets out.arguments_problem.
// decode_entity_method reads the varint and the roster only for arena-update methods.
// Never throw.
[[nodiscard]] std::optional<std::string> decode_base_player_create(std::span<const std::byte> payload,
                                                                   BasePlayerCreatePayload& out);
// `arena_update_mask` holds the arena-update method ids of the recording's version,
// `encoding` how that version writes them.
[[nodiscard]] std::optional<std::string> decode_entity_method(
    std::span<const std::byte> payload, EntityMethodPayload& out,
    std::uint64_t arena_update_mask = kArenaUpdateMethodMask,
    RosterEncoding encoding = RosterEncoding::update_arena);

// Decodes one payload by packet type. Types other than 0 and 8 give UnknownPayload
// without looking at the bytes. Never throws.
Result<Payload> decode_payload(std::uint32_t type, std::span<const std::byte> payload);

}  // namespace quillfen::recording::packet
