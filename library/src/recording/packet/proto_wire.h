// The Protocol Buffers wire format, read field by field: what the roster message
// decoder stands on. Unknown fields of every wire type are skipped the standard way,
// groups (wire types 3 and 4) and the reserved field numbers 19000 to 19999
// included, so that fields the game adds never cost a roster.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace quillfen::recording::packet::wire {

enum class WireType : std::uint8_t {
  varint = 0,
  fixed64 = 1,
  length_delimited = 2,
  start_group = 3,
  end_group = 4,
  fixed32 = 5,
};

// Thrown for malformed input; the message is a static text.
struct WireError {
  const char* what;
};

// Nesting deeper than this (messages and groups together) is refused.
inline constexpr int kMaxDepth = 100;

class Reader {
 public:
  // `depth` is the nesting level of the message being read (the outermost is 0).
  explicit Reader(std::span<const std::byte> message, int depth = 0);

  // Reads the next tag; false at the end of the message. Throws on a malformed tag, a
  // field number of 0 or above 2^29-1, wire types 6 and 7, and an end-group tag
  // without its start.
  bool next();
  std::uint32_t field() const noexcept { return field_; }
  WireType type() const noexcept { return type_; }

  // The value of the current field; each throws when the wire type differs
  // ("known field with the wrong wire type") or the data ends early.
  std::uint64_t varint();
  std::uint32_t uint32() { return static_cast<std::uint32_t>(varint()); }
  std::int32_t int32() { return static_cast<std::int32_t>(static_cast<std::uint32_t>(varint())); }
  std::span<const std::byte> bytes();
  // An embedded message, one level deeper than this one.
  Reader message();

  // Skips the current field's value whatever its wire type; a group up to its
  // matching end-group tag, with whatever it holds.
  void skip();

 private:
  struct Tag {
    std::uint32_t field;
    WireType type;
  };
  Tag read_tag();
  void skip_value(Tag tag, int depth);
  std::uint64_t read_varint();
  std::span<const std::byte> take(std::uint64_t n);
  void expect(WireType wanted) const;
  void skip_group(std::uint32_t field, int depth);

  std::span<const std::byte> data_;
  std::size_t pos_ = 0;
  int depth_ = 0;
  std::uint32_t field_ = 0;
  WireType type_ = WireType::varint;
};

}  // namespace quillfen::recording::packet::wire
