// The one step both stream readers take per packet: decode its payload and append it
// to the stream. Inline because it runs for every packet of a recording and most
// packets need no more than a look at their type.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "library/src/recording/byte_order.h"
#include "library/src/recording/decoded_stream.h"

namespace quillfen::recording {

// Room for the packet list before the walk, from the stream's size: one packet per 64
// bytes, which the mostly small packets of a battle stay under, so the list seldom
// grows, and never more than half the stream's size in bytes.
constexpr std::size_t expected_packet_count(std::size_t stream_size) noexcept {
  return stream_size / 64;
}

// The rare packets that carry a payload worth decoding; see append_decoded_packet.
[[nodiscard]] std::optional<std::string> append_payload_packet(DecodedStream& stream, Packet framed,
                                                               std::span<const std::byte> payload);

// Decodes `payload` by the packet's type and appends the packet to `stream`. On a
// decoding error nothing is appended and the error text is returned, except that a
// lenient stream (stream.reader) keeps a type-0 packet whose nickname was read, with
// its arguments_problem set. `framed` holds
// the framing (type, word, raw offset and size); the appended packet's payload fields
// are filled here.
[[nodiscard]] inline std::optional<std::string> append_decoded_packet(
    DecodedStream& stream, const Packet& framed, std::span<const std::byte> payload) {
  if (framed.type == packet::kEntityMethodType && payload.size() >= 8) {
    const std::uint32_t method_id = load_le32(payload.data() + 4);
    if (!packet::is_arena_update_method(method_id, stream.arena_update_methods)) {
      Packet& added = stream.packets.emplace_back(framed);
      added.payload = PayloadKind::entity_method;
      added.method_id = method_id;
      return std::nullopt;
    }
  } else if (!packet::may_carry_payload(framed.type)) {
    stream.packets.push_back(framed);
    return std::nullopt;
  }
  return append_payload_packet(stream, framed, payload);
}

}  // namespace quillfen::recording
