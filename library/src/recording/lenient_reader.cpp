#include <cerrno>
#include <fstream>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

#include "library/src/recording/byte_order.h"
#include "library/src/recording/packet_appender.h"
#include "library/src/recording/utf8.h"
#include "library/src/recording/stream_chunks.h"
#include "library/src/recording/stream_reader.h"

namespace quillfen::recording {
namespace {

constexpr const char* kShort = "failed to fill whole buffer";
constexpr const char* kBadMagic = "invalid magic in data.wotreplay";

// Checks the header; returns where the packets start. Final once the data holds the
// longest possible header or all there is.
Result<std::size_t> read_header(std::span<const std::byte> data, DecodedStream& stream) {
  const std::size_t size = data.size();
  if (size < 4) return fail(kShort);
  if (load_le32(data.data()) != kRecordingMagic) return fail(kBadMagic);
  if (size < 13) return fail(kShort);
  const std::size_t n1 = static_cast<std::uint8_t>(data[12]);
  if (size < 13 + n1 + 1) return fail(kShort);
  const std::size_t n2 = static_cast<std::uint8_t>(data[13 + n1]);
  const std::size_t trailer = header_trailer_size(data, n1, n2);
  if (size < 14 + n1 + n2 + trailer) return fail(kShort);
  const std::string_view text(reinterpret_cast<const char*>(data.data()) + 14 + n1, n2);
  stream.arena_update_methods = arena_update_methods(text);
  stream.roster_encoding = roster_encoding(text);
  // Kept only for messages that name the recording's version.
  if (is_valid_utf8(text)) stream.header_text.emplace(text);
  return 14 + n1 + n2 + trailer;
}

// Appends every packet the data holds whole from `pos` on, leaving `pos` at the first
// one it does not; at the end of the data that one is the cut-off tail, which costs
// only itself.
void read_packets(std::span<const std::byte> data, std::size_t& pos, DecodedStream& stream) {
  const std::size_t size = data.size();
  while (size - pos >= 12) {
    Packet packet;
    const std::uint32_t length = load_le32(data.data() + pos);
    if (size - pos - 12 < length) break;
    packet.type = load_le32(data.data() + pos + 4);
    packet.word = load_le32(data.data() + pos + 8);
    // An undecodable payload leaves the packet unknown.
    if (append_decoded_packet(stream, packet, data.subspan(pos + 12, length))) {
      stream.packets.push_back(packet);
    }
    pos += 12 + static_cast<std::size_t>(length);
  }
}

DecodedStream empty_stream(std::size_t expected_size) {
  DecodedStream stream;
  stream.reader = ReaderKind::lenient;
  stream.packets.reserve(expected_packet_count(expected_size));
  return stream;
}

Result<DecodedStream> read_lenient(std::span<const std::byte> data) {
  DecodedStream stream = empty_stream(data.size());
  auto start = read_header(data, stream);
  if (!start) return fail(start.error());
  std::size_t pos = start.value();
  read_packets(data, pos, stream);
  return stream;
}

std::string system_error_text(int code) {
  return std::error_code(code, std::generic_category()).message();
}

// A file read a chunk at a time into one buffer sized from the file's size.
class FileChunks {
 public:
  // The failure carries the system's own error text.
  static Result<FileChunks> open(const std::filesystem::path& path) {
    errno = 0;
    FileChunks chunks(path);
    if (!chunks.file_.is_open()) return fail(system_error_text(errno != 0 ? errno : ENOENT));
    std::error_code size_error;
    const auto expected = std::filesystem::file_size(path, size_error);
    if (!size_error) reserve_stream(chunks.bytes_, expected);
    return chunks;
  }

  // Appends the next chunk; false once the file ended or could not be read.
  bool next() {
    return append_chunk(bytes_, [this](std::span<std::byte> dst) {
      file_.read(reinterpret_cast<char*>(dst.data()), static_cast<std::streamsize>(dst.size()));
      return static_cast<std::size_t>(file_.gcount());
    });
  }
  bool failed() const { return file_.bad(); }
  std::vector<std::byte>& bytes() { return bytes_; }

 private:
  explicit FileChunks(const std::filesystem::path& path) : file_(path, std::ios::binary) {}
  std::ifstream file_;
  std::vector<std::byte> bytes_;
};

// Takes each chunk apart as it arrives; the result is that of reading the whole file
// first.
Result<DecodedStream> read_lenient_file(const std::filesystem::path& path) {
  auto file = FileChunks::open(path);
  if (!file) return fail(file.error());
  const std::vector<std::byte>& bytes = file->bytes();
  DecodedStream stream = empty_stream(bytes.capacity());
  std::optional<std::size_t> pos;  // set once the header is read
  for (bool more = true; more;) {
    more = file->next();
    if (file->failed()) return fail(system_error_text(EIO));
    if (!pos) {
      if (more && bytes.size() < kLongestStreamHeader) continue;
      auto start = read_header(bytes, stream);
      if (!start) return fail(start.error());
      pos = start.value();
    }
    read_packets(bytes, *pos, stream);
  }
  return stream;
}

template <typename Read>
Result<DecodedStream> guarded(Read&& read) {
  try {
    return read();
  } catch (const std::bad_alloc&) {
    return fail("out of memory while reading the stream");
  }
}

}  // namespace

Result<DecodedStream> read_recording_lenient(std::span<const std::byte> data) {
  return guarded([&] { return read_lenient(data); });
}

Result<DecodedStream> read_recording_lenient(const std::filesystem::path& path) {
  return guarded([&] { return read_lenient_file(path); });
}

Result<std::vector<std::byte>> read_whole_file(const std::filesystem::path& path) {
  try {
    auto file = FileChunks::open(path);
    if (!file) return fail(file.error());
    while (file->next()) {
    }
    if (file->failed()) return fail(system_error_text(EIO));
    return std::move(file->bytes());
  } catch (const std::bad_alloc&) {
    return fail("out of memory while reading the file");
  }
}

}  // namespace quillfen::recording
