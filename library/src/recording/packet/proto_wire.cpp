/*
 * Walks one message from front to back: next reads a tag and remembers its field number and wire
 * type, then the caller reads the value or skips it. All reads advance the same position, so each
 * value must be consumed exactly once before next is called again, or its bytes would be taken for
 * a tag. Embedded messages get a Reader of their own, while groups are skipped in place.
 */
#include "library/src/recording/packet/proto_wire.h"

namespace quillfen::recording::packet::wire {
namespace {

// The low 3 bits of a 32-bit tag hold the wire type, which leaves 29 for the field number.
constexpr std::uint64_t kMaxField = (1U << 29) - 1;

}  // namespace

Reader::Reader(std::span<const std::byte> message, int depth) : data_(message), depth_(depth) {
  if (depth > kMaxDepth) throw WireError{"messages nested too deeply"};
}

// Seven bits per byte, lowest group first: ac 02 gives 0x2c + (2 << 7) = 300.
std::uint64_t Reader::read_varint() {
  std::uint64_t value = 0;
  for (unsigned i = 0; i < 10; ++i) {
    if (pos_ >= data_.size()) throw WireError{"varint cut short"};
    const auto b = static_cast<std::uint8_t>(data_[pos_++]);
    // Bits beyond 64 of a tenth byte are dropped, as the wire format's readers do.
    value |= static_cast<std::uint64_t>(b & 0x7F) << (7 * i);
    if ((b & 0x80) == 0) return value;
  }
  throw WireError{"varint longer than 10 bytes"};
}

std::span<const std::byte> Reader::take(std::uint64_t n) {
  // Comparing with the bytes left cannot wrap, as pos_ never passes the end; pos_ + n could for a
  // huge n.
  if (n > data_.size() - pos_) throw WireError{"field runs past the end of the message"};
  const auto out = data_.subspan(pos_, static_cast<std::size_t>(n));
  pos_ += static_cast<std::size_t>(n);
  return out;
}

Reader::Tag Reader::read_tag() {
  const std::uint64_t tag = read_varint();
  const std::uint64_t field = tag >> 3;
  if (field == 0) throw WireError{"field number 0"};
  if (field > kMaxField) throw WireError{"field number too large"};
  const auto type = static_cast<std::uint8_t>(tag & 7);
  if (type > 5) throw WireError{"unknown wire type"};
  return {static_cast<std::uint32_t>(field), static_cast<WireType>(type)};
}

bool Reader::next() {
  if (pos_ == data_.size()) return false;
  const Tag tag = read_tag();
  if (tag.type == WireType::end_group) throw WireError{"end of a group that was not started"};
  field_ = tag.field;
  type_ = tag.type;
  return true;
}

void Reader::expect(WireType wanted) const {
  if (type_ != wanted) throw WireError{"known field with the wrong wire type"};
}

std::uint64_t Reader::varint() {
  expect(WireType::varint);
  return read_varint();
}

std::span<const std::byte> Reader::bytes() {
  expect(WireType::length_delimited);
  return take(read_varint());
}

// The outer position is already past the embedded message, so the caller may stop reading the
// inner one early.
Reader Reader::message() { return Reader(bytes(), depth_ + 1); }

void Reader::skip() { skip_value({field_, type_}, depth_); }

void Reader::skip_value(Tag tag, int depth) {
  switch (tag.type) {
    case WireType::varint: read_varint(); break;
    case WireType::fixed64: take(8); break;
    case WireType::length_delimited: take(read_varint()); break;
    case WireType::fixed32: take(4); break;
    case WireType::start_group: skip_group(tag.field, depth + 1); break;
    case WireType::end_group: throw WireError{"end of a group that was not started"};
  }
}

// Reads up to the end-group tag of `field`, skipping whatever lies before it.
void Reader::skip_group(std::uint32_t field, int depth) {
  // skip_value and skip_group call each other, so this check also bounds the recursion.
  if (depth > kMaxDepth) throw WireError{"messages nested too deeply"};
  for (;;) {
    if (pos_ == data_.size()) throw WireError{"group without its end"};
    const Tag tag = read_tag();
    if (tag.type != WireType::end_group) {
      // A nested group consumes its own end tag here, so an end tag seen by this loop must belong
      // to this group.
      skip_value(tag, depth);
    } else if (tag.field == field) {
      return;
    } else {
      throw WireError{"group ends with another field number"};
    }
  }
}

}  // namespace quillfen::recording::packet::wire
