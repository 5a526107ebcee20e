#include <algorithm>
#include <new>
#include <string>
#include <utility>

#include "library/src/models/data/byte_order.h"
#include "library/src/models/data/stream_reader.h"
#include "library/src/models/data/utf8.h"

namespace quillfen::data {
namespace {

// A source's own size only sizes the buffer up front; beyond it the buffer grows with
// the data that actually arrives, a chunk at a time.
constexpr std::uint64_t kMaxReserve = 512ULL << 20;
constexpr std::size_t kChunk = 1 << 20;

std::vector<std::byte> read_all(ByteSource& source) {
  std::vector<std::byte> bytes;
  if (auto hint = source.size_hint()) {
    // One byte more than expected, so that reaching the end needs no second buffer.
    bytes.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(*hint, kMaxReserve)) + 1);
  }
  for (;;) {
    const std::size_t old = bytes.size();
    // Fill what was reserved first, then grow a chunk at a time.
    const std::size_t ask = bytes.capacity() > old ? bytes.capacity() - old : kChunk;
    bytes.resize(old + ask);
    const std::size_t got = source.read(std::span<std::byte>(bytes).subspan(old, ask));
    bytes.resize(old + got);
    if (got < ask) return bytes;
  }
}

// The stream is read whole and then taken apart; the outcome is the same as failing
// at the first bad packet while reading, and the packet list is allocated once.
Result<DecodedStream> read_strict(ByteSource& source) {
  DecodedStream stream;
  stream.reader = ReaderKind::strict;
  stream.raw_bytes = read_all(source);
  const std::span<const std::byte> data(stream.raw_bytes);
  const std::size_t size = data.size();

  if (size < 4) return fail("stream shorter than its magic number");
  if (load_le32(data.data()) != kRecordingMagic) return fail("bad magic number");
  if (size < 13) return fail("stream header cut short");
  const std::size_t n1 = static_cast<std::uint8_t>(data[12]);
  if (size - 13 < n1 + 1) return fail("stream header cut short");
  const std::size_t n2 = static_cast<std::uint8_t>(data[13 + n1]);
  if (size - 14 - n1 < n2 + 1) return fail("stream header cut short");
  const auto text = data.subspan(14 + n1, n2);
  if (!is_valid_utf8(text)) return fail("header text is not valid UTF-8");
  stream.header_text.emplace(reinterpret_cast<const char*>(text.data()), text.size());

  struct Framed {
    std::uint32_t type;
    std::uint32_t word;
    std::size_t offset;
    std::uint32_t size;
  };
  std::vector<Framed> framed;
  // Running out inside a length word is the normal end of a growing recording.
  for (std::size_t pos = 15 + n1 + n2; size - pos >= 4;) {
    if (size - pos < 12) {
      return fail("packet " + std::to_string(framed.size()) + ": header cut short");
    }
    const std::uint32_t length = load_le32(data.data() + pos);
    if (size - pos - 12 < length) {
      return fail("packet " + std::to_string(framed.size()) + ": payload cut short");
    }
    framed.push_back({load_le32(data.data() + pos + 4), load_le32(data.data() + pos + 8), pos + 12, length});
    pos += 12 + static_cast<std::size_t>(length);
  }

  stream.packets.reserve(framed.size());
  for (const Framed& f : framed) {
    Packet& packet = stream.packets.emplace_back();
    packet.type = f.type;
    packet.word = f.word;
    packet.raw_offset = f.offset;
    packet.raw_size = f.size;
    if (!packet::may_carry_payload(f.type)) continue;
    if (auto error = packet::decode_payload_into(f.type, data.subspan(f.offset, f.size), packet.payload)) {
      return fail("packet " + std::to_string(stream.packets.size() - 1) + " (type " +
                  std::to_string(f.type) + "): " + *error);
    }
  }
  return stream;
}

}  // namespace

Result<DecodedStream> read_recording_strict(ByteSource& source) {
  try {
    return read_strict(source);
  } catch (const std::bad_alloc&) {
    return fail("out of memory while reading the stream");
  }
}

Result<DecodedStream> read_recording_strict(const std::filesystem::path& path) {
  auto file = FileByteSource::open(path);
  if (!file) return fail("cannot open the recording");
  return read_recording_strict(*file);
}

}  // namespace quillfen::data
