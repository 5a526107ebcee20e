/*
 * Copies bytes forward from a buffer or a file, each read continuing where the last one stopped. A
 * short count is how both sources report the end.
 */
#include "library/src/recording/byte_source.h"

#include <algorithm>
#include <cstring>

namespace quillfen::recording {

std::size_t MemoryByteSource::read(std::span<std::byte> dst) {
  const std::size_t n = std::min(dst.size(), bytes_.size());
  // An empty span may hold a null pointer, which memcpy must not be given even for zero bytes.
  if (n != 0) std::memcpy(dst.data(), bytes_.data(), n);
  bytes_ = bytes_.subspan(n);
  return n;
}

std::optional<FileByteSource> FileByteSource::open(const std::filesystem::path& path) {
  auto file = std::make_unique<std::ifstream>(path, std::ios::binary);
  if (!file->is_open()) return std::nullopt;
  std::optional<std::uint64_t> size;
  file->seekg(0, std::ios::end);
  const auto end = file->tellg();
  // A file that cannot report its position gives -1 and leaves the size unknown. The clear below
  // lets the rewind be tried anyway; only a failed rewind makes open fail.
  if (end >= 0) size = static_cast<std::uint64_t>(end);
  file->clear();
  file->seekg(0, std::ios::beg);
  if (!*file) return std::nullopt;
  return FileByteSource(std::move(file), size);
}

std::size_t FileByteSource::read(std::span<std::byte> dst) {
  std::size_t total = 0;
  // sgetn may return short counts before the end, so keep asking until it gives nothing.
  while (total < dst.size()) {
    const auto got = file_->rdbuf()->sgetn(reinterpret_cast<char*>(dst.data() + total),
                                           static_cast<std::streamsize>(dst.size() - total));
    if (got <= 0) break;
    total += static_cast<std::size_t>(got);
  }
  return total;
}

}  // namespace quillfen::recording
