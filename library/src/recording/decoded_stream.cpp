#include <new>
#include <utility>
#include <variant>

#include "library/src/recording/decoded_stream.h"
#include "library/src/recording/packet_appender.h"

namespace quillfen::recording {
namespace {

// The side lists are indexed by 32-bit numbers; a stream cannot hold more decoded
// payloads than that in any case, as each takes far more than one byte of memory.
std::uint32_t next_index(std::size_t size) {
  if (size >= Packet::kNoDetail) throw std::bad_alloc();
  return static_cast<std::uint32_t>(size);
}

}  // namespace

void DecodedStream::append(std::uint32_t type, std::uint32_t word, packet::Payload payload) {
  Packet p;
  p.type = type;
  p.word = word;
  if (auto* login = std::get_if<packet::BasePlayerCreatePayload>(&payload)) {
    p.payload = PayloadKind::base_player_create;
    p.detail = next_index(logins.size());
    logins.push_back(std::move(*login));
  } else if (auto* method = std::get_if<packet::EntityMethodPayload>(&payload)) {
    p.payload = PayloadKind::entity_method;
    p.method_id = method->method_id;
    if (packet::is_arena_update_method(method->method_id, arena_update_methods)) {
      p.detail = next_index(arena_updates.size());
      arena_updates.push_back(std::move(*method));
    }
  }
  packets.push_back(p);
}

std::optional<std::string> append_payload_packet(DecodedStream& stream, Packet framed,
                                                 std::span<const std::byte> payload) {
  if (framed.type == packet::kBasePlayerCreateType) {
    packet::BasePlayerCreatePayload login;
    if (auto error = packet::decode_base_player_create(payload, login)) {
      // The lenient reader keeps the author and whatever ids it read; the strict
      // reader refuses the packet.
      if (stream.reader != ReaderKind::lenient || !login.arguments_problem) return error;
    }
    framed.payload = PayloadKind::base_player_create;
    framed.detail = next_index(stream.logins.size());
    stream.logins.push_back(std::move(login));
    stream.packets.push_back(framed);
    return std::nullopt;
  }
  // An entity-method packet too short for its method id, or one of an arena-update
  // method: the decoder has the rules and the error texts.
  packet::EntityMethodPayload method;
  if (auto error = packet::decode_entity_method(payload, method, stream.arena_update_methods,
                                                stream.roster_encoding)) {
    return error;
  }
  framed.payload = PayloadKind::entity_method;
  framed.method_id = method.method_id;
  if (packet::is_arena_update_method(method.method_id, stream.arena_update_methods)) {
    framed.detail = next_index(stream.arena_updates.size());
    stream.arena_updates.push_back(std::move(method));
  }
  stream.packets.push_back(framed);
  return std::nullopt;
}

}  // namespace quillfen::recording
