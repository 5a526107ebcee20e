#include <algorithm>
#include <array>
#include <cstring>
#include <new>
#include <string>
#include <utility>

#include "library/src/models/data/byte_order.h"
#include "library/src/models/data/stream_reader.h"
#include "library/src/models/data/utf8.h"

namespace quillfen::data {
namespace {

// Buffers a ByteSource so that the many small header reads do not each reach the
// file or the inflater.
class BufferedInput {
 public:
  explicit BufferedInput(ByteSource& source) : source_(source), buffer_(kBufferSize) {}

  // Copies up to n bytes to dst; returns how many arrived.
  std::size_t read(std::byte* dst, std::size_t n) {
    std::size_t done = 0;
    while (done < n) {
      if (pos_ == end_ && !refill()) break;
      const std::size_t take = std::min(n - done, end_ - pos_);
      std::memcpy(dst + done, buffer_.data() + pos_, take);
      pos_ += take;
      done += take;
    }
    return done;
  }

  // Appends up to n bytes to out. The vector grows only by what has arrived (plus
  // one chunk), so a huge declared length costs nothing until the data is there.
  std::size_t append(std::vector<std::byte>& out, std::size_t n) {
    std::size_t done = 0;
    while (done < n) {
      if (pos_ == end_) {
        if (n - done >= kBufferSize) {
          // Large remainder: read straight into the destination, a chunk at a time.
          const std::size_t chunk = std::min(n - done, kDirectChunk);
          const std::size_t old = out.size();
          out.resize(old + chunk);
          const std::size_t got = source_.read(std::span<std::byte>(out.data() + old, chunk));
          out.resize(old + got);
          done += got;
          if (got < chunk) break;
          continue;
        }
        if (!refill()) break;
      }
      const std::size_t take = std::min(n - done, end_ - pos_);
      out.insert(out.end(), buffer_.begin() + static_cast<std::ptrdiff_t>(pos_),
                 buffer_.begin() + static_cast<std::ptrdiff_t>(pos_ + take));
      pos_ += take;
      done += take;
    }
    return done;
  }

 private:
  static constexpr std::size_t kBufferSize = 64 * 1024;
  static constexpr std::size_t kDirectChunk = 1024 * 1024;

  bool refill() {
    if (at_end_) return false;
    pos_ = 0;
    end_ = source_.read(buffer_);
    if (end_ < buffer_.size()) at_end_ = true;
    return end_ != 0;
  }

  ByteSource& source_;
  std::vector<std::byte> buffer_;
  std::size_t pos_ = 0;
  std::size_t end_ = 0;
  bool at_end_ = false;
};

// A source's size only sizes the payload buffer up front; beyond this it grows with the data.
constexpr std::uint64_t kMaxReserve = 512ULL << 20;

Result<DecodedStream> read_strict(ByteSource& source) {
  BufferedInput in(source);
  DecodedStream stream;
  stream.reader = ReaderKind::strict;

  std::array<std::byte, 256> scratch{};
  if (in.read(scratch.data(), 4) < 4) return fail("stream shorter than its magic number");
  if (load_le32(scratch.data()) != kRecordingMagic) return fail("bad magic number");
  if (in.read(scratch.data(), 9) < 9) return fail("stream header cut short");
  const std::size_t n1 = static_cast<std::uint8_t>(scratch[8]);
  if (in.read(scratch.data(), n1 + 1) < n1 + 1) return fail("stream header cut short");
  const std::size_t n2 = static_cast<std::uint8_t>(scratch[n1]);
  if (in.read(scratch.data(), n2) < n2) return fail("stream header cut short");
  const std::span<const std::byte> text(scratch.data(), n2);
  if (!is_valid_utf8(text)) return fail("header text is not valid UTF-8");
  stream.header_text.emplace(reinterpret_cast<const char*>(text.data()), text.size());
  if (in.read(scratch.data(), 1) < 1) return fail("stream header cut short");

  // Everything is read first and decoded after, so that the packet list is allocated
  // once at its final size; the outcome is the same as decoding while reading.
  struct Framed {
    std::uint32_t type;
    std::uint32_t word;
    std::size_t offset;
    std::size_t size;
  };
  std::vector<Framed> framed;
  if (auto hint = source.size_hint()) {
    stream.raw_payloads.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(*hint, kMaxReserve)));
  }
  for (;;) {
    std::array<std::byte, 12> head{};
    // Running out inside the length word is the normal end of a growing recording.
    if (in.read(head.data(), 4) < 4) break;
    if (in.read(head.data() + 4, 8) < 8) {
      return fail("packet " + std::to_string(framed.size()) + ": header cut short");
    }
    const std::uint32_t length = load_le32(head.data());
    const std::size_t offset = stream.raw_payloads.size();
    if (in.append(stream.raw_payloads, length) < length) {
      return fail("packet " + std::to_string(framed.size()) + ": payload cut short");
    }
    framed.push_back({load_le32(head.data() + 4), load_le32(head.data() + 8), offset, length});
  }

  stream.packets.reserve(framed.size());
  const std::span<const std::byte> raw(stream.raw_payloads);
  for (const Framed& f : framed) {
    Packet& packet = stream.packets.emplace_back();
    packet.type = f.type;
    packet.word = f.word;
    packet.raw_offset = f.offset;
    packet.raw_size = f.size;
    if (!packet::may_carry_payload(f.type)) continue;
    auto payload = packet::decode_payload(f.type, raw.subspan(f.offset, f.size));
    if (!payload) {
      return fail("packet " + std::to_string(stream.packets.size() - 1) + " (type " +
                  std::to_string(f.type) + "): " + payload.error());
    }
    packet.payload = std::move(payload).value();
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
