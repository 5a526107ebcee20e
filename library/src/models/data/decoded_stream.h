// What the stream readers produce: the packets of one recording in stream order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "library/src/models/data/packet/payload.h"

namespace quillfen::data {

enum class ReaderKind { strict, lenient };

struct Packet {
  std::uint32_t type = 0;
  std::uint32_t word = 0;  // the header's third word, kept uninterpreted
  packet::Payload payload;
  // Where this packet's raw payload lies in DecodedStream::raw_bytes (strict only).
  std::size_t raw_offset = 0;
  std::size_t raw_size = 0;
};

struct DecodedStream {
  ReaderKind reader = ReaderKind::strict;
  // The header text; only the strict reader checks and keeps it.
  std::optional<std::string> header_text;
  std::vector<Packet> packets;
  // The strict reader keeps the stream's bytes as read, so every packet's raw
  // payload stays available through raw_payload().
  std::vector<std::byte> raw_bytes;

  std::span<const std::byte> raw_payload(const Packet& p) const {
    if (p.raw_offset > raw_bytes.size() || p.raw_size > raw_bytes.size() - p.raw_offset) {
      return {};
    }
    return std::span<const std::byte>(raw_bytes).subspan(p.raw_offset, p.raw_size);
  }
};

}  // namespace quillfen::data
