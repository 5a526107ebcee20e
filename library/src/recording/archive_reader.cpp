/*
 * Reads one named member out of a ZIP archive and, for a replay, turns its bytes into a recording.
 * zip::find_member locates the member, and read_member pulls it through MemberSource, which
 * inflates it and compares size and CRC-32 with the directory. read_archive gives whole data to
 * the strict reader and falls back to the lenient one when the data is damaged or refused, whereas
 * read_archive_member accepts whole data only. Failures come back inside the result, and running
 * out of memory is turned into one at the entry points that take a stream.
 */
#include "library/src/recording/archive_reader.h"

#include <zlib.h>

#include <algorithm>
#include <fstream>
#include <new>
#include <utility>
#include <vector>

#include "library/src/recording/stream_chunks.h"
#include "library/src/recording/stream_reader.h"
#include "library/src/recording/zip_directory.h"

namespace quillfen::recording {
namespace {

// The inflater's state; inflateEnd runs exactly once, when this goes away.
class Inflater {
 public:
  // Negative window bits select raw deflate: ZIP members carry no zlib header or trailer.
  Inflater() { ok_ = inflateInit2(&z_, -MAX_WBITS) == Z_OK; }
  ~Inflater() {
    if (ok_) inflateEnd(&z_);
  }
  // zlib's internal state points back to its z_stream, so a copy would not work and would be
  // released twice.
  Inflater(const Inflater&) = delete;
  Inflater& operator=(const Inflater&) = delete;
  bool ok() const noexcept { return ok_; }
  z_stream& stream() noexcept { return z_; }

 private:
  z_stream z_{};
  bool ok_ = false;
};

// Delivers one member's uncompressed bytes as they are read and inflated, checking
// them against the sizes and CRC-32 of the central directory.
class MemberSource final : public ByteSource {
 public:
  // Moves the read position of the shared file and then reads on from there, so nothing else may
  // use the file until this source is done. The file must outlive it.
  MemberSource(zip::ArchiveFile& file, const zip::MemberLocation& member)
      : file_(file), member_(member), compressed_left_(member.compressed_size) {
    file_.seek(member.data_offset);
    if (member.method == zip::Method::deflated) {
      input_.resize(kInputChunk);
      // Stored members never touch the inflater, so a failed set-up matters only here.
      if (!inflater_.ok()) failed_ = true;
    }
  }

  // Returns 0 both at the end and after a failure; failed() and complete() tell the two apart.
  // Bytes from the read that detects a failure are still returned, which lets the lenient reader
  // use them.
  std::size_t read(std::span<std::byte> dst) override {
    if (failed_ || finished_ || dst.empty()) return 0;
    const std::size_t n = member_.method == zip::Method::stored ? read_stored(dst) : read_deflated(dst);
    crc_ = crc32_z(crc_, reinterpret_cast<const Bytef*>(dst.data()), n);
    produced_ += n;
    if (produced_ > member_.uncompressed_size) {
      // More data than the directory promised: stop here rather than keep inflating.
      failed_ = true;
    } else if (finished_ && (produced_ != member_.uncompressed_size || crc_ != member_.crc32)) {
      failed_ = true;
    }
    return n;
  }

  bool failed() const noexcept override { return failed_; }
  // True once every byte was delivered and matched the directory.
  bool complete() const noexcept { return finished_ && !failed_; }

 private:
  static constexpr std::size_t kInputChunk = 64 * 1024;

  std::size_t read_stored(std::span<std::byte> dst) {
    const auto want = static_cast<std::size_t>(std::min<std::uint64_t>(dst.size(), compressed_left_));
    const std::size_t got = file_.read_some(dst.first(want));
    compressed_left_ -= got;
    // Fewer bytes than asked for means the file ends inside the member. A small dst does not
    // count, as want is already cut to it.
    if (got < want) failed_ = true;
    // Also finishes an empty member, on its first read and with 0 bytes.
    if (compressed_left_ == 0) finished_ = true;
    return got;
  }

  std::size_t read_deflated(std::span<std::byte> dst) {
    z_stream& z = inflater_.stream();
    z.next_out = reinterpret_cast<Bytef*>(dst.data());
    // zlib counts in uInt, which may be narrower than size_t; a larger buffer is just filled in
    // part.
    z.avail_out = static_cast<uInt>(std::min<std::size_t>(dst.size(), 1U << 30));
    const uInt asked = z.avail_out;
    while (z.avail_out != 0) {
      // Refills only when zlib has used up its input. What is left over stays in input_ for the
      // next call, because z keeps its pointers between reads.
      if (z.avail_in == 0 && compressed_left_ != 0) {
        const auto want = static_cast<std::size_t>(std::min<std::uint64_t>(input_.size(), compressed_left_));
        const std::size_t got = file_.read_some(std::span<std::byte>(input_).first(want));
        if (got == 0) {
          failed_ = true;
          break;
        }
        compressed_left_ -= got;
        z.next_in = reinterpret_cast<Bytef*>(input_.data());
        z.avail_in = static_cast<uInt>(got);
      }
      const int rc = inflate(&z, Z_NO_FLUSH);
      if (rc == Z_STREAM_END) {
        finished_ = true;
        break;
      }
      // Z_BUF_ERROR only says that no progress was possible. While compressed bytes remain, the
      // loop fetches more; once none remain, the stream was cut short and the next test fails it.
      if (rc == Z_BUF_ERROR && z.avail_in == 0 && compressed_left_ != 0) continue;
      if (rc != Z_OK) {
        // Corrupt data, or the compressed bytes end before the deflate stream does.
        failed_ = true;
        break;
      }
      // produced_ is updated only after this returns, so this call's output is added. Once the
      // total passes the recorded size the loop stops, and read() marks the failure.
      if (produced_ + (asked - z.avail_out) > member_.uncompressed_size) break;
    }
    return asked - z.avail_out;
  }

  zip::ArchiveFile& file_;
  zip::MemberLocation member_;
  std::uint64_t compressed_left_;
  // z.next_in points into this buffer between reads, so it must not be resized after the
  // constructor.
  std::vector<std::byte> input_;
  Inflater inflater_;
  std::uint64_t produced_ = 0;
  uLong crc_ = 0;
  bool finished_ = false;
  bool failed_ = false;
};

// The member's bytes as far as they can be read, and whether they are whole.
struct MemberBytes {
  std::vector<std::byte> bytes;
  bool whole = false;
};

// Bytes delivered before a failure are kept, so callers must look at whole before relying on them.
MemberBytes read_member(zip::ArchiveFile& archive, const zip::MemberLocation& member) {
  MemberSource source(archive, member);
  MemberBytes out;
  const auto read = [&source](std::span<std::byte> dst) { return source.read(dst); };
  while (append_chunk(out.bytes, read)) {
  }
  out.whole = source.complete();
  return out;
}

ArchiveRecording read_archive(std::istream& input) {
  ArchiveRecording out;
  zip::ArchiveFile archive(input);
  auto search = zip::find_member(archive, "data.wotreplay");
  // Copied before the error return, so the caller can tell a file that is no archive from an
  // archive without the recording.
  out.is_archive = search.is_archive;
  if (!search.member) {
    out.stream = fail(search.member.error());
    return out;
  }
  // Tested on the recorded size before anything is inflated. As MemberSource gives up once that
  // size is passed, this limits the memory used as well.
  if (search.member->uncompressed_size > kMaxArchiveMemberSize) {
    out.stream = fail("member is too large");
    return out;
  }
  const MemberBytes member = read_member(archive, search.member.value());
  // The strict reader sees only data that matched its checksum; damaged data goes straight to the
  // lenient one.
  if (member.whole) {
    MemoryByteSource source(member.bytes);
    out.stream = read_recording_strict(source);
    if (out.stream) return out;
    // Kept even if the lenient reader succeeds, so a stream together with a strict_refusal means
    // the recording was read leniently.
    out.strict_refusal = out.stream.error();
  } else {
    out.strict_refusal = "member is damaged, cut short or larger than recorded";
  }
  // Starts again from the first byte, as the strict reader may have stopped anywhere.
  out.stream = read_recording_lenient(member.bytes);
  return out;
}

}  // namespace

ArchiveMember read_archive_member(std::istream& input, std::string_view name,
                                  std::uint64_t max_size) {
  ArchiveMember out;
  try {
    zip::ArchiveFile archive(input);
    auto search = zip::find_member(archive, name);
    out.is_archive = search.is_archive;
    out.missing = search.missing;
    if (!search.member) {
      out.bytes = fail(search.member.error());
      return out;
    }
    // A member of exactly max_size bytes is still accepted.
    if (search.member->uncompressed_size > max_size) {
      out.bytes = fail(std::string(name) + " is too large");
      return out;
    }
    MemberBytes member = read_member(archive, search.member.value());
    // Unlike a recording, a plain member has no lenient reader, so partial bytes are dropped.
    if (!member.whole) {
      out.bytes = fail(std::string(name) + " is damaged, cut short or larger than recorded");
      return out;
    }
    out.bytes = std::move(member.bytes);
  } catch (const std::bad_alloc&) {
    // is_archive and missing keep what the search had already found.
    out.bytes = fail("out of memory while reading the archive");
  }
  return out;
}

ArchiveRecording read_archive_recording(std::istream& archive) {
  try {
    return read_archive(archive);
  } catch (const std::bad_alloc&) {
    // The partial result is lost with the exception, so this one carries only the error.
    ArchiveRecording out;
    out.stream = fail("out of memory while reading the archive");
    return out;
  }
}

ArchiveRecording read_archive_recording(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file.is_open()) {
    ArchiveRecording out;
    out.stream = fail("cannot open the archive");
    return out;
  }
  return read_archive_recording(file);  // the stream closes the file on every path
}

}  // namespace quillfen::recording
