/*
 * Decodes a recording from memory while tolerating damage after the header: a packet cut off at
 * the end stops the loop, and the packets before it are still returned. A separate function loads
 * a file into the kind of buffer the decoder takes. Both report running out of memory as a failed
 * Result.
 */
#include <cerrno>
#include <fstream>
#include <new>
#include <system_error>
#include <utility>

#include "library/src/models/data/byte_order.h"
#include "library/src/models/data/packet_appender.h"
#include "library/src/models/data/stream_reader.h"

namespace quillfen::data {
namespace {

constexpr const char* kShort = "failed to fill whole buffer";
constexpr const char* kBadMagic = "invalid magic in data.wotreplay";

Result<DecodedStream> read_lenient(std::span<const std::byte> data) {
  const std::size_t size = data.size();
  if (size < 4) return fail(kShort);
  if (load_le32(data.data()) != kRecordingMagic) return fail(kBadMagic);
  if (size < 13) return fail(kShort);
  // Two length-prefixed fields follow the first 12 bytes, then one more byte. With n1 = 3 and n2 =
  // 5, the second length is at 16, its field at 17 to 21, the extra byte at 22 and the first
  // packet at 23. Each length is read only after the size check that covers it.
  const std::size_t n1 = static_cast<std::uint8_t>(data[12]);
  if (size < 13 + n1 + 1) return fail(kShort);
  const std::size_t n2 = static_cast<std::uint8_t>(data[13 + n1]);
  if (size < 14 + n1 + n2 + 1) return fail(kShort);

  DecodedStream stream;
  stream.reader = ReaderKind::lenient;
  stream.packets.reserve(expected_packet_count(size));
  // The checks above ensure pos <= size on entry, so the unsigned subtraction cannot wrap.
  for (std::size_t pos = 15 + n1 + n2; size - pos >= 12;) {
    Packet packet;
    const std::uint32_t length = load_le32(data.data() + pos);
    // Comparing against what remains avoids a sum that could overflow with a huge length, and
    // keeps pos within size for the next round.
    if (size - pos - 12 < length) break;  // a cut-off tail costs only itself
    packet.type = load_le32(data.data() + pos + 4);
    packet.word = load_le32(data.data() + pos + 8);
    // An undecodable payload leaves the packet unknown.
    if (append_decoded_packet(stream, packet, data.subspan(pos + 12, length))) {
      stream.packets.push_back(packet);
    }
    pos += 12 + static_cast<std::size_t>(length);
  }
  return stream;
}

}  // namespace

Result<DecodedStream> read_recording_lenient(std::span<const std::byte> data) {
  try {
    return read_lenient(data);
  } catch (const std::bad_alloc&) {
    return fail("out of memory while reading the stream");
  }
}

Result<std::vector<std::byte>> read_whole_file(const std::filesystem::path& path) {
  try {
    // Opening a stream reports no cause itself, so errno is cleared first to keep an older error
    // from being blamed. If it stays zero, ENOENT stands in.
    errno = 0;
    std::ifstream file(path, std::ios::binary);
    if (!file.is_open()) {
      const int err = errno != 0 ? errno : ENOENT;
      return fail(std::error_code(err, std::generic_category()).message());
    }
    std::vector<std::byte> bytes;
    std::error_code size_error;
    const auto expected = std::filesystem::file_size(path, size_error);
    // First the size the file has now (one byte more to notice growth), then chunks
    // for whatever was appended meanwhile.
    std::size_t chunk = size_error ? std::size_t{1} << 20 : static_cast<std::size_t>(expected) + 1;
    // A file of 100 bytes is asked for 101, yields 100 and ends the loop in one pass. A full chunk
    // means there may be more.
    for (;;) {
      const std::size_t old = bytes.size();
      bytes.resize(old + chunk);
      file.read(reinterpret_cast<char*>(bytes.data() + old), static_cast<std::streamsize>(chunk));
      const auto got = static_cast<std::size_t>(file.gcount());
      bytes.resize(old + got);
      if (got < chunk) break;
      chunk = std::size_t{1} << 20;
    }
    // A short read at the end of the file also sets failbit, so bad() is tested to single out real
    // read errors.
    if (file.bad()) return fail(std::error_code(EIO, std::generic_category()).message());
    return bytes;
  } catch (const std::bad_alloc&) {
    return fail("out of memory while reading the file");
  }
}

}  // namespace quillfen::data
