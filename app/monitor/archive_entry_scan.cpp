#include "app/monitor/archive_entry_scan.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace quillfen::monitor {

namespace {

constexpr std::size_t kHeaderSize = 30;
constexpr std::uint32_t kLocalHeaderSignature = 0x04034b50;

std::uint32_t le32(const std::byte* p) {
  return std::to_integer<std::uint32_t>(p[0]) | std::to_integer<std::uint32_t>(p[1]) << 8 |
         std::to_integer<std::uint32_t>(p[2]) << 16 | std::to_integer<std::uint32_t>(p[3]) << 24;
}

std::uint16_t le16(const std::byte* p) {
  return static_cast<std::uint16_t>(std::to_integer<unsigned>(p[0]) |
                                    std::to_integer<unsigned>(p[1]) << 8);
}

}  // namespace

std::optional<ArchiveEntry> find_archive_entry(const ArchiveBlockReader& read,
                                               std::string_view name, std::size_t block_size) {
  if (block_size == 0) return std::nullopt;
  std::vector<std::byte> buffer;     // bytes not yet ruled out, starting at file offset `base`
  std::uint64_t base = 0;
  std::vector<std::byte> block(block_size);
  std::size_t scan_from = 0;         // next offset in `buffer` to examine

  for (;;) {
    const std::size_t got = read(block);
    if (got == 0 || got > block.size()) return std::nullopt;
    buffer.insert(buffer.end(), block.begin(), block.begin() + static_cast<std::ptrdiff_t>(got));

    // Offset in `buffer` from which the bytes must be kept for the next round.
    std::size_t keep_from = buffer.size();
    std::size_t i = scan_from;
    for (; i + 4 <= buffer.size(); ++i) {
      if (le32(&buffer[i]) != kLocalHeaderSignature) continue;
      if (i + kHeaderSize > buffer.size()) {
        keep_from = i;  // the header itself is split; complete it with the next block
        break;
      }
      const std::byte* h = &buffer[i];
      const std::size_t name_length = le16(h + 26);
      const std::size_t extra_length = le16(h + 28);
      const std::size_t data_start = i + kHeaderSize + name_length + extra_length;
      if (data_start > buffer.size()) {
        keep_from = i;
        break;
      }
      const std::string_view entry_name(reinterpret_cast<const char*>(h + kHeaderSize),
                                        name_length);
      if (entry_name == name) {
        return ArchiveEntry{le16(h + 8), le32(h + 18), base + data_start};
      }
      i = data_start - 1;  // the loop's ++i lands on the data start
    }
    if (keep_from == buffer.size()) {
      // Nothing pending: a signature may still straddle the blocks in its first 3 bytes.
      keep_from = buffer.size() >= 3 ? std::max(i, buffer.size() - 3) : 0;
      if (keep_from > buffer.size()) keep_from = buffer.size();
    }
    buffer.erase(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(keep_from));
    base += keep_from;
    scan_from = 0;
  }
}

}  // namespace quillfen::monitor
