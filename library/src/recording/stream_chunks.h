// How the stream readers take in a file or a byte source: a chunk at a time, each
// chunk taken apart right after it arrives, while its bytes are still in the
// processor's cache. Walking a whole recording after reading it would fetch every
// packet header from memory a second time.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace quillfen::recording {

inline constexpr std::size_t kStreamChunk = 256 << 10;

// n1 and n2 are single bytes, so no stream header is longer than this; once this many
// bytes have arrived, the header checks give their final answer.
inline constexpr std::size_t kLongestStreamHeader = 15 + 255 + 255;

// A size known up front only sizes the buffer; beyond it the buffer grows with the
// data that actually arrives.
inline constexpr std::uint64_t kMaxStreamReserve = 512ULL << 20;

// Reserves room for `expected` bytes and one more, so that reaching the end needs no
// second buffer.
inline void reserve_stream(std::vector<std::byte>& bytes, std::uint64_t expected) {
  bytes.reserve(static_cast<std::size_t>(std::min(expected, kMaxStreamReserve)) + 1);
}

// Appends up to one chunk to `bytes` through `read(std::span<std::byte>) -> std::size_t`,
// which fills what it can; false once it delivered less than asked (the data ended).
template <typename Read>
bool append_chunk(std::vector<std::byte>& bytes, Read&& read) {
  const std::size_t old = bytes.size();
  // Fill what was reserved first, then grow.
  const std::size_t room = bytes.capacity() - old;
  const std::size_t ask = room != 0 ? std::min(room, kStreamChunk) : kStreamChunk;
  bytes.resize(old + ask);
  const std::size_t got = read(std::span<std::byte>(bytes).subspan(old, ask));
  bytes.resize(old + got);
  return got == ask;
}

}  // namespace quillfen::recording
