#include "app/config/file_io.h"

#include "common/file_write.h"
#include "common/owners.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace quillfen::config {

bool truncate_file(const std::filesystem::path& path) {
  UniqueFileDescriptor file(
      ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CREAT | O_CLOEXEC, 0644));
  return file.valid();
}

std::optional<std::string> read_whole_file(const std::filesystem::path& path) {
  UniqueFileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!file.valid()) return std::nullopt;
  std::string bytes;
  char buffer[64 * 1024];
  for (;;) {
    const ssize_t got = ::read(file.get(), buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return std::nullopt;
    if (got == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
  return bytes;
}

bool replace_file(const std::filesystem::path& path, std::string_view bytes) {
  std::filesystem::path temporary = path;
  temporary += ".tmp";
  UniqueFileDescriptor file(
      ::open(temporary.c_str(), O_WRONLY | O_TRUNC | O_CREAT | O_CLOEXEC, 0644));
  if (!file.valid()) return false;
  const bool written = write_all(file.get(), bytes) && ::fsync(file.get()) == 0;
  // close() may report a late write error, so its result counts.
  const bool closed = ::close(file.release()) == 0;
  if (!closed || !written || std::rename(temporary.c_str(), path.c_str()) != 0) {
    ::unlink(temporary.c_str());
    return false;
  }
  return true;
}

}  // namespace quillfen::config
