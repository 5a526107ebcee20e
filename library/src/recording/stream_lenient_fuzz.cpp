// Any byte sequence through the lenient stream reader: a result or one of its two
// failure texts.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "library/src/recording/stream_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto result =
      quillfen::recording::read_recording_lenient(std::as_bytes(std::span<const std::uint8_t>(data, size)));
  if (!result && result.error() != "failed to fill whole buffer" &&
      result.error() != "invalid magic in data.wotreplay") {
    std::abort();
  }
  return 0;
}
