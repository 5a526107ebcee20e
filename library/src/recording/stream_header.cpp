#include "library/src/recording/byte_order.h"
#include "library/src/recording/stream_reader.h"

namespace quillfen::recording {

std::size_t header_trailer_size(std::span<const std::byte> data, std::size_t n1,
                                std::size_t n2) {
  return load_le32(data.data() + 8) == 2 + n1 + n2 ? 0 : 1;
}

std::optional<unsigned> header_major_version(std::string_view header_text) {
  unsigned major = 0;
  std::size_t digits = 0;
  for (; digits < header_text.size() && digits < 4; ++digits) {
    const char c = header_text[digits];
    if (c < '0' || c > '9') break;
    major = major * 10 + static_cast<unsigned>(c - '0');
  }
  if (digits == 0) return std::nullopt;
  return major;
}

std::uint64_t arena_update_methods(std::string_view header_text) {
  // Seen in the game's own recordings of 6.8: the roster message is the same, only
  // its method id is lower; 4.10 sends all its arena updates under method 43. What
  // the other arena updates of 6.x were numbered is unknown, and the roster is all
  // the export needs.
  switch (header_major_version(header_text).value_or(0)) {
    case 4: return std::uint64_t{1} << 43;
    case 6: return std::uint64_t{1} << 46;
    default: return packet::kArenaUpdateMethodMask;
  }
}

packet::RosterEncoding roster_encoding(std::string_view header_text) {
  return header_major_version(header_text) == 4u ? packet::RosterEncoding::pickled_vehicle_list
                                                 : packet::RosterEncoding::update_arena;
}

}  // namespace quillfen::recording
