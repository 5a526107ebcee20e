// Any byte sequence read as a replay archive: a recording or a clean failure, and a
// recording only from an archive.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "library/src/recording/archive_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::istringstream archive(std::string(reinterpret_cast<const char*>(data), size),
                             std::ios::binary);
  const auto read = quillfen::recording::read_archive_recording(archive);
  if (read.stream && !read.is_archive) std::abort();
  if (read.strict_refusal && !read.stream && read.stream.error() != "failed to fill whole buffer" &&
      read.stream.error() != "invalid magic in data.wotreplay") {
    std::abort();
  }
  return 0;
}
