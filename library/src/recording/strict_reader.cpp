#include <algorithm>
#include <new>
#include <optional>
#include <string>
#include <utility>

#include "library/src/recording/byte_order.h"
#include "library/src/recording/packet_appender.h"
#include "library/src/recording/stream_chunks.h"
#include "library/src/recording/stream_reader.h"
#include "library/src/recording/utf8.h"

namespace quillfen::recording {
namespace {

// Checks the header and keeps its text; returns where the packets start. Called once
// the data holds the longest possible header or all there is, so the answer is final.
Result<std::size_t> read_header(std::span<const std::byte> data, DecodedStream& stream) {
  const std::size_t size = data.size();
  if (size < 4) return fail("stream shorter than its magic number");
  if (load_le32(data.data()) != kRecordingMagic) return fail("bad magic number");
  if (size < 13) return fail("stream header cut short");
  const std::size_t n1 = static_cast<std::uint8_t>(data[12]);
  if (size - 13 < n1 + 1) return fail("stream header cut short");
  const std::size_t n2 = static_cast<std::uint8_t>(data[13 + n1]);
  const std::size_t trailer = header_trailer_size(data, n1, n2);
  if (size - 14 - n1 < n2 + trailer) return fail("stream header cut short");
  const auto text = data.subspan(14 + n1, n2);
  if (!is_valid_utf8(text)) return fail("header text is not valid UTF-8");
  stream.header_text.emplace(reinterpret_cast<const char*>(text.data()), text.size());
  stream.arena_update_methods = arena_update_methods(*stream.header_text);
  stream.roster_encoding = roster_encoding(*stream.header_text);
  return 14 + n1 + n2 + trailer;
}

// Decodes every complete packet from `pos` on and leaves `pos` at the first one the
// data does not yet hold whole. Returns the first decoding error.
std::optional<std::string> read_packets(std::span<const std::byte> data, std::size_t& pos,
                                        DecodedStream& stream) {
  const std::size_t size = data.size();
  while (size - pos >= 12) {
    Packet packet;
    packet.raw_size = load_le32(data.data() + pos);
    if (size - pos - 12 < packet.raw_size) break;
    packet.type = load_le32(data.data() + pos + 4);
    packet.word = load_le32(data.data() + pos + 8);
    packet.raw_offset = pos + 12;
    if (auto error = append_decoded_packet(stream, packet, data.subspan(pos + 12, packet.raw_size))) {
      return "packet " + std::to_string(stream.packets.size()) + " (type " +
             std::to_string(packet.type) + "): " + *error;
    }
    pos += 12 + static_cast<std::size_t>(packet.raw_size);
  }
  return std::nullopt;
}

// Reads the source and takes the stream apart as the bytes arrive, stopping at the
// first bad packet. Every byte is kept, so the buffer grows only with the data itself,
// whatever length a packet declares.
Result<DecodedStream> read_strict(ByteSource& source) {
  DecodedStream stream;
  stream.reader = ReaderKind::strict;
  std::vector<std::byte>& bytes = stream.raw_bytes;
  if (auto hint = source.size_hint()) reserve_stream(bytes, *hint);
  stream.packets.reserve(expected_packet_count(bytes.capacity()));
  const auto read = [&source](std::span<std::byte> dst) { return source.read(dst); };
  std::optional<std::size_t> pos;  // set once the header is read
  for (bool more = true; more;) {
    more = append_chunk(bytes, read);
    if (!pos) {
      if (more && bytes.size() < kLongestStreamHeader) continue;
      auto start = read_header(bytes, stream);
      if (!start) return fail(start.error());
      pos = start.value();
    }
    if (auto error = read_packets(bytes, *pos, stream)) return fail(std::move(*error));
  }
  // Running out inside a length word is the normal end of a growing recording.
  const std::size_t left = bytes.size() - *pos;
  if (left >= 12) return fail("packet " + std::to_string(stream.packets.size()) + ": payload cut short");
  if (left >= 4) return fail("packet " + std::to_string(stream.packets.size()) + ": header cut short");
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

}  // namespace quillfen::recording
