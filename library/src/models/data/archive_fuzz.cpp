// Any byte sequence read as a replay archive: a result or a clean failure.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "library/src/models/data/archive_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::istringstream archive(std::string(reinterpret_cast<const char*>(data), size),
                             std::ios::binary);
  (void)quillfen::data::read_archive_recording(archive);
  return 0;
}
