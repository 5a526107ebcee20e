#include "common/file_replace.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <random>

namespace quillfen::files {
namespace {

std::uint32_t process_seed() noexcept {
  try {
    std::random_device device;
    return device();
  } catch (...) {
    // No entropy source: the clock still separates processes started apart.
    return static_cast<std::uint32_t>(
        std::chrono::steady_clock::now().time_since_epoch().count());
  }
}

}  // namespace

std::string temporary_suffix() {
  static const std::uint32_t seed = process_seed();
  static std::atomic<std::uint32_t> counter{0};
  // Multiplying by an odd constant keeps consecutive counters far apart.
  const std::uint32_t value = seed ^ (counter.fetch_add(1) * 0x9E3779B9u);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string suffix = ".";
  for (int shift = 28; shift >= 0; shift -= 4) suffix.push_back(kHex[(value >> shift) & 0xF]);
  suffix += ".tmp";
  return suffix;
}

}  // namespace quillfen::files
