// Any byte sequence, read in blocks of a size taken from the input, must end the
// scan with an entry or nothing, never a crash, a hang or an unbounded buffer.
#include <cstdlib>
#include <cstring>

#include "app/monitor/archive_entry_scan.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::size_t block = 1 + data[0] % 64;
  ++data;
  --size;
  std::size_t pos = 0;
  const quillfen::monitor::ArchiveBlockReader reader = [&](std::span<std::byte> into) {
    const std::size_t n = std::min(into.size(), size - pos);
    if (n > 0) std::memcpy(into.data(), data + pos, n);
    pos += n;
    return n;
  };
  const auto entry = quillfen::monitor::find_archive_entry(reader, "data.wotreplay", block);
  if (entry && entry->data_offset > size) std::abort();
  return 0;
}
