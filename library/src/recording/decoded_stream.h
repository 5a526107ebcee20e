// What the stream readers produce: the packets of one recording in stream order.
//
// A recording holds tens of thousands of packets and only a handful carry anything
// the export reads, so a packet is a small fixed record; the few decoded login and
// arena-update payloads live in their own lists and are reached through the packet.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "library/src/recording/packet/payload.h"

namespace quillfen::recording {

enum class ReaderKind { strict, lenient };

// Which payload a packet carries. `unknown` covers every other type and, for the
// lenient reader, a type-0 or type-8 packet whose payload did not decode.
enum class PayloadKind : std::uint8_t { unknown, base_player_create, entity_method };

struct Packet {
  std::uint32_t type = 0;
  std::uint32_t word = 0;  // the header's third word, kept uninterpreted
  // Where this packet's raw payload lies in DecodedStream::raw_bytes (strict only).
  std::size_t raw_offset = 0;
  std::uint32_t raw_size = 0;
  PayloadKind payload = PayloadKind::unknown;
  std::uint32_t method_id = 0;  // entity_method only
  // Index into DecodedStream::logins (base_player_create) or ::arena_updates (an
  // entity_method of an arena-update method); kNoDetail otherwise.
  std::uint32_t detail = kNoDetail;

  static constexpr std::uint32_t kNoDetail = 0xFFFFFFFF;
};

struct DecodedStream {
  ReaderKind reader = ReaderKind::strict;
  // The header text. The strict reader refuses a stream whose text is not UTF-8; the
  // lenient one keeps it only when it is.
  std::optional<std::string> header_text;
  // The method ids of the entity-method packets that carry arena updates, for the
  // game version that wrote the stream (see arena_update_methods).
  std::uint64_t arena_update_methods = packet::kArenaUpdateMethodMask;
  packet::RosterEncoding roster_encoding = packet::RosterEncoding::update_arena;
  std::vector<Packet> packets;
  // Decoded payloads of the base_player_create packets, in stream order.
  std::vector<packet::BasePlayerCreatePayload> logins;
  // Decoded payloads of the entity-method packets whose method is an arena update
  // (varint set, roster when the message fit), in stream order.
  std::vector<packet::EntityMethodPayload> arena_updates;
  // The strict reader keeps the stream's bytes as read, so every packet's raw
  // payload stays available through raw_payload().
  std::vector<std::byte> raw_bytes;

  // The login payload of `p`, or null when `p` is not a decoded type-0 packet.
  const packet::BasePlayerCreatePayload* base_player_create(const Packet& p) const noexcept {
    return p.payload == PayloadKind::base_player_create && p.detail < logins.size()
               ? &logins[p.detail]
               : nullptr;
  }

  // The arena-update payload of `p`, or null when `p` is not an entity-method packet of
  // an arena-update method (its method id is then in p.method_id alone).
  const packet::EntityMethodPayload* arena_update(const Packet& p) const noexcept {
    return p.payload == PayloadKind::entity_method && p.detail < arena_updates.size()
               ? &arena_updates[p.detail]
               : nullptr;
  }

  std::span<const std::byte> raw_payload(const Packet& p) const {
    if (p.raw_offset > raw_bytes.size() || p.raw_size > raw_bytes.size() - p.raw_offset) {
      return {};
    }
    return std::span<const std::byte>(raw_bytes).subspan(p.raw_offset, p.raw_size);
  }

  // Appends a packet with an already decoded payload (streams built by hand), keeping
  // the payload where the readers would: an entity-method payload is kept only for an
  // arena-update method, as only those carry a varint and a roster.
  void append(std::uint32_t type, std::uint32_t word, packet::Payload payload);
};

}  // namespace quillfen::recording
