// The ZIP container around a finished replay: end records (ZIP64 included), the
// central directory and local headers. Only what is needed to find one member.
#pragma once

#include <cstdint>
#include <istream>
#include <span>
#include <string_view>

#include "library/src/recording/result.h"

namespace quillfen::recording::zip {

// Positioned reads over an open archive file.
class ArchiveFile {
 public:
  explicit ArchiveFile(std::istream& file);
  std::uint64_t size() const noexcept { return size_; }
  // Reads exactly dst.size() bytes at `offset`; false if the file has fewer.
  bool read_at(std::uint64_t offset, std::span<std::byte> dst);
  // Reads up to dst.size() bytes at the current position after seek(); returns count.
  void seek(std::uint64_t offset);
  std::size_t read_some(std::span<std::byte> dst);

 private:
  std::istream& file_;
  std::uint64_t size_ = 0;
};

enum class Method : std::uint16_t { stored = 0, deflated = 8 };

struct MemberLocation {
  Method method = Method::stored;
  std::uint64_t data_offset = 0;
  std::uint64_t compressed_size = 0;
  std::uint64_t uncompressed_size = 0;
  std::uint32_t crc32 = 0;
};

// What looking for a member found.
struct MemberSearch {
  // False when the file has no usable end of central directory record (none at all,
  // one pointing outside the file, several disks): the file is not an archive.
  bool is_archive = false;
  // An archive without a member of that name (member then fails too).
  bool missing = false;
  // The member, or why there is none: a missing member, an encrypted member, a
  // compression method other than stored or deflated, or a damaged directory entry or
  // local header.
  Result<MemberLocation> member = fail("not an archive");
};

// Finds the member whose stored name equals `name` byte for byte.
MemberSearch find_member(ArchiveFile& file, std::string_view name);

}  // namespace quillfen::recording::zip
