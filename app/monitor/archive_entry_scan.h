// Finding a member of a finished recording archive (a ZIP file) by walking its local
// file headers from the start, without the central directory: the game may still
// be writing the archive, so its end record cannot be trusted to exist yet.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>

namespace quillfen::monitor {

// Where a member's bytes are in the archive file.
struct ArchiveEntry {
  std::uint16_t method = 0;           // 0 stored, 8 deflated, ...
  std::uint32_t compressed_size = 0;  // 0 when the header does not say (streamed entry)
  std::uint64_t data_offset = 0;      // file offset of the member's first byte
};

// Reads the next bytes of the file into `into` and returns how many were read;
// 0 for the end of the file or a failure.
using ArchiveBlockReader = std::function<std::size_t(std::span<std::byte> into)>;

// Scans the file from its current position (its start) block by block for a local
// file header whose name is exactly `name` (byte-wise, case-sensitive) and returns
// where that member's data starts. Headers of other members are skipped by their
// declared name and extra lengths; a header split across blocks is completed with
// the next block. Nothing when the file ends first. The scan buffer never holds more
// than one block plus one header (at most 30 + 2 * 65535 bytes) of carry-over.
std::optional<ArchiveEntry> find_archive_entry(const ArchiveBlockReader& read,
                                               std::string_view name,
                                               std::size_t block_size = 4u << 20);

}  // namespace quillfen::monitor
