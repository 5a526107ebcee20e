// Any byte sequence as an UpdateArena message, and as an entity-method payload.
#include <cstddef>
#include <cstdint>

#include "library/src/recording/packet/payload.h"
#include "library/src/recording/packet/update_arena.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto bytes = std::as_bytes(std::span<const std::uint8_t>(data, size));
  (void)quillfen::recording::packet::decode_update_arena(bytes);
  (void)quillfen::recording::packet::decode_payload(quillfen::recording::packet::kEntityMethodType, bytes);
  return 0;
}
