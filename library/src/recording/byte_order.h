// Little-endian integer reads from byte spans whose size the caller has checked.
#pragma once

#include <cstddef>
#include <cstdint>

namespace quillfen::recording {

// Assembles integers from single bytes by shifting, so the result depends neither on the host's
// byte order nor on the pointer's alignment: bytes 34 12 give 0x1234.
inline std::uint16_t load_le16(const std::byte* p) noexcept {
  return static_cast<std::uint16_t>(static_cast<unsigned>(p[0]) |
                                    static_cast<unsigned>(p[1]) << 8);
}

inline std::uint32_t load_le32(const std::byte* p) noexcept {
  // Each byte is widened before its shift; shifting a std::byte would drop the bits moved past its
  // eighth.
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

inline std::uint64_t load_le64(const std::byte* p) noexcept {
  return static_cast<std::uint64_t>(load_le32(p)) |
         static_cast<std::uint64_t>(load_le32(p + 4)) << 32;
}

}  // namespace quillfen::recording
