// Any byte sequence through the strict stream reader: a result or a clean failure.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "library/src/recording/stream_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  quillfen::recording::MemoryByteSource source(
      std::as_bytes(std::span<const std::uint8_t>(data, size)));
  auto result = quillfen::recording::read_recording_strict(source);
  if (result) {
    // Every kept payload must lie inside the kept raw bytes.
    for (const auto& p : result->packets) {
      if (result->raw_payload(p).size() != p.raw_size) std::abort();
    }
  }
  return 0;
}
