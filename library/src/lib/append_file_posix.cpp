/*
 * Opens the file anew for each record and hands the record to one write call.
 */
#include "library/src/lib/append_file.h"

#include <fcntl.h>
#include <unistd.h>

namespace quillfen::library {

bool append_to_file(const std::filesystem::path& file, std::string_view bytes) noexcept {
  const int fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  // A short write is not continued, as the rest could land behind another writer's record.
  const ssize_t written = ::write(fd, bytes.data(), bytes.size());
  ::close(fd);
  return written == static_cast<ssize_t>(bytes.size());
}

}  // namespace quillfen::library
