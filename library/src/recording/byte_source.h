// Where the strict reader gets its bytes: a file, a buffer, or an archive member as it
// is inflated. Sources deliver bytes in order and never seek.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <span>

namespace quillfen::recording {

class ByteSource {
 public:
  virtual ~ByteSource() = default;

  // Copies up to dst.size() bytes into dst and returns how many were copied. Fewer
  // than asked means the data ended or could not be read; failed() tells which.
  virtual std::size_t read(std::span<std::byte> dst) = 0;

  // True once a read stopped because of an error rather than the end of the data.
  virtual bool failed() const noexcept { return false; }

  // How many bytes the source holds, when it knows from the data itself (a file's
  // size, a buffer's length); only used to size buffers up front.
  virtual std::optional<std::uint64_t> size_hint() const noexcept { return std::nullopt; }
};

// A source over bytes already in memory (tests, fuzzing, benchmarks).
class MemoryByteSource final : public ByteSource {
 public:
  explicit MemoryByteSource(std::span<const std::byte> bytes) noexcept : bytes_(bytes) {}
  std::size_t read(std::span<std::byte> dst) override;
  std::optional<std::uint64_t> size_hint() const noexcept override { return bytes_.size(); }

 private:
  std::span<const std::byte> bytes_;
};

// A source over an open file. The stream is the file's one owner and closes it when
// the source goes away.
class FileByteSource final : public ByteSource {
 public:
  // Empty when the file cannot be opened for reading.
  static std::optional<FileByteSource> open(const std::filesystem::path& path);

  // A read error looks like the end of the file, as the stream format expects.
  std::size_t read(std::span<std::byte> dst) override;
  std::optional<std::uint64_t> size_hint() const noexcept override { return size_; }

 private:
  FileByteSource(std::unique_ptr<std::ifstream> file, std::optional<std::uint64_t> size)
      : file_(std::move(file)), size_(size) {}
  std::unique_ptr<std::ifstream> file_;
  std::optional<std::uint64_t> size_;
};

}  // namespace quillfen::recording
