#include <new>
#include <string>

#include "library/src/recording/byte_order.h"
#include "library/src/recording/packet/payload.h"
#include "library/src/recording/packet/vehicle_list.h"
#include "library/src/recording/utf8.h"

namespace quillfen::recording::packet {
namespace {

using Bytes = std::span<const std::byte>;

// One byte b; 0xFF means a 16-bit length follows, then a byte that must be zero.
Result<std::size_t> read_length_prefix(Bytes p, std::size_t& pos) {
  if (pos >= p.size()) return fail("length prefix missing");
  const auto b = static_cast<std::uint8_t>(p[pos++]);
  if (b != 0xFF) return std::size_t{b};
  if (p.size() - pos < 3) return fail("long length prefix cut short");
  const std::size_t length = load_le16(p.data() + pos);
  if (p[pos + 2] != std::byte{0}) return fail("long length prefix has a non-zero third byte");
  pos += 3;
  return length;
}

// Protocol Buffers base-128 varint of at most 10 bytes that fits in 64 bits.
Result<std::uint64_t> read_varint(Bytes p, std::size_t& pos) {
  std::uint64_t value = 0;
  for (unsigned i = 0; i < 10; ++i) {
    if (pos >= p.size()) return fail(i == 0 ? "varint missing" : "varint cut short");
    const auto b = static_cast<std::uint8_t>(p[pos++]);
    if (i == 9 && b > 1) return fail("varint does not fit in 64 bits");
    value |= static_cast<std::uint64_t>(b & 0x7F) << (7 * i);
    if ((b & 0x80) == 0) return value;
  }
  return fail("varint longer than 10 bytes");
}

using Status = std::optional<std::string>;

// Everything after the nickname: a failure here keeps the nickname and whatever part of
// the arguments could be read.
Status arguments(Bytes p, std::size_t pos, BasePlayerCreatePayload& out) {
  if (p.size() - pos < 13) return "BasePlayerCreate payload cut short after the nickname";
  out.value64 = load_le64(p.data() + pos);
  out.value32 = load_le32(p.data() + pos + 8);
  pos += 12;
  auto length = read_length_prefix(p, pos);
  if (!length) return length.error();
  if (p.size() - pos < length.value()) return "pickled arguments cut short";
  // Bytes after the pickle belong to the payload, not to the arguments.
  if (auto problem = read_base_player_create_args(p.subspan(pos, length.value()), out.args)) {
    return "BasePlayerCreate arguments: " + *problem;
  }
  return std::nullopt;
}

Status base_player_create(Bytes p, BasePlayerCreatePayload& out) {
  if (p.size() < 11) return "BasePlayerCreate payload shorter than 11 bytes";
  const std::size_t n = static_cast<std::uint8_t>(p[10]);
  if (p.size() - 11 < n) return "author nickname cut short";
  const Bytes nick = p.subspan(11, n);
  if (!is_valid_utf8(nick)) return "author nickname is not valid UTF-8";
  out.author_nickname.assign(reinterpret_cast<const char*>(nick.data()), nick.size());
  auto problem = arguments(p, 11 + n, out);
  if (problem) out.arguments_problem = problem;
  return problem;
}

Status entity_method(Bytes p, EntityMethodPayload& out, std::uint64_t arena_update_mask,
                     RosterEncoding encoding) {
  if (p.size() < 8) return "entity-method payload shorter than 8 bytes";
  out.method_id = load_le32(p.data() + 4);
  if (!is_arena_update_method(out.method_id, arena_update_mask)) return std::nullopt;
  if (p.size() < 12) return "arena-update payload shorter than 12 bytes";
  std::size_t pos = 12;
  auto varint = read_varint(p, pos);
  if (!varint) return varint.error();
  out.varint = varint.value();
  const bool pickled = encoding == RosterEncoding::pickled_vehicle_list;
  // Of the pickled updates only the vehicle list is read; the others' bytes are
  // never looked at, so nothing in them can fail the packet.
  if (pickled && out.varint != kVehicleListUpdate) return std::nullopt;
  auto length = read_length_prefix(p, pos);
  if (!length) return length.error();
  // A message longer than the payload is how the game writes some updates; it is
  // simply not a roster.
  if (p.size() - pos < length.value()) return std::nullopt;
  const Bytes message = p.subspan(pos, length.value());
  if (pickled) {
    auto list = decode_vehicle_list(message);
    if (!list) return "vehicle list: " + list.error();
    out.roster = std::move(list).value();
    return std::nullopt;
  }
  auto arena = decode_update_arena(message);
  if (!arena) return "UpdateArena: " + arena.error();
  out.roster = std::move(arena).value();
  return std::nullopt;
}

}  // namespace

std::optional<std::string> decode_base_player_create(std::span<const std::byte> payload,
                                                     BasePlayerCreatePayload& out) {
  try {
    return base_player_create(payload, out);
  } catch (const std::bad_alloc&) {
    return "out of memory while decoding a payload";
  }
}

std::optional<std::string> decode_entity_method(std::span<const std::byte> payload,
                                                EntityMethodPayload& out,
                                                std::uint64_t arena_update_mask,
                                                RosterEncoding encoding) {
  try {
    return entity_method(payload, out, arena_update_mask, encoding);
  } catch (const std::bad_alloc&) {
    return "out of memory while decoding a payload";
  }
}

Result<Payload> decode_payload(std::uint32_t type, std::span<const std::byte> payload) {
  Payload out;
  Status error;
  switch (type) {
    case kBasePlayerCreateType:
      error = decode_base_player_create(payload, out.emplace<BasePlayerCreatePayload>());
      break;
    case kEntityMethodType:
      error = decode_entity_method(payload, out.emplace<EntityMethodPayload>());
      break;
    default:
      break;
  }
  if (error) return fail(std::move(*error));
  return out;
}

}  // namespace quillfen::recording::packet
