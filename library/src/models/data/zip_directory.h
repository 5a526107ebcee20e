// The ZIP container around a finished replay: end records (ZIP64 included), the
// central directory and local headers. Only what is needed to find one member.
#pragma once

#include <cstdint>
#include <istream>
#include <span>
#include <string_view>

#include "library/src/models/data/result.h"

namespace quillfen::data::zip {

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

// Finds the member whose stored name equals `name` byte for byte. Fails on any
// structural error, a multi-disk archive, a missing member, an encrypted member or a
// compression method other than stored or deflated.
Result<MemberLocation> find_member(ArchiveFile& file, std::string_view name);

}  // namespace quillfen::data::zip
